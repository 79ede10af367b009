/*
 * Hands callers a non-owning view of the synth's fingerprint constant.
 */
#include "synth/synth.h"

namespace platform {

std::string_view synthFingerprint() { return CARTAS_SYNTH_FINGERPRINT; }

}  // namespace platform
