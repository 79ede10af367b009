import buttons, menu, bg, panels, board, roulette, effects, misc
for m in (buttons, menu, bg, panels, board, roulette, effects, misc):
    m.run()
