#pragma once

namespace platform {

class Canvas;
class Audio;
class HttpClient;
class IniStore;
class TextDialog;
class SocialLogin;
class Random;
class Clock;
class Effects;
class DebugLog;

// Everything the game may reach of the machine, passed in so that any object can
// be built in a test with doubles.
struct Services {
  Canvas& canvas;
  Audio& audio;
  HttpClient& http;
  IniStore& ini;
  TextDialog& dialog;
  SocialLogin& social;
  Random& random;
  Clock& clock;
  Effects& effects;
  DebugLog& log;
};

}  // namespace platform
