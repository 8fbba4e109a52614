// Fixed sizes of the engine's static storage.
#pragma once

namespace varnok {

inline constexpr int kMaxRecord = 81920;     // input samples per analysis
inline constexpr int kMaxOversampling = 16;  // oversampling factor of the analysis signal
inline constexpr int kMaxOversampled = kMaxRecord * kMaxOversampling;
inline constexpr int kMaxSymbols = 81920;          // symbols per analysis
inline constexpr int kMinAnalyzeLength = 64;       // smallest analysis length limit
inline constexpr int kFskLevelCount = 16;          // level results of the FSK estimators
inline constexpr int kResponseSize = 2048;         // points of every frequency response
inline constexpr int kMaxTap = kResponseSize / 4;  // responses have taps -512..511

}  // namespace varnok
