#include "numerics/transforms.h"

#include <fftw3.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace numerics {
namespace {

// FFTW's planners are not thread-safe; every plan is made under this one lock.
std::mutex& PlannerLock() {
  static std::mutex lock;
  return lock;
}

// Seconds spent in the planner by this process, kept apart from execution time.
std::atomic<double> planningSeconds{0};

void AddPlanningTime(std::chrono::steady_clock::duration spent) {
  const double seconds = std::chrono::duration<double>(spent).count();
  double total = planningSeconds.load();
  while (!planningSeconds.compare_exchange_weak(total, total + seconds)) {
  }
}

// The planner's wisdom of one precision is kept in the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache), so that a later process reuses the plans measured by an earlier one. Without either
// variable the wisdom lives only as long as the process.
std::filesystem::path CacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "quorva";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / "quorva";
  return {};
}

std::filesystem::path WisdomFile(bool isDouble) {
  const std::filesystem::path folder = CacheFolder();
  if (folder.empty()) return {};
  return folder / (isDouble ? "fftw-wisdom-double" : "fftw-wisdom-single");
}

// Reads the wisdom file into the planner; a missing or unreadable file adds nothing.
void ImportWisdom(bool isDouble, const std::filesystem::path& file) {
  if (file.empty()) return;
  const std::string name = file.string();
  if (isDouble)
    fftw_import_wisdom_from_filename(name.c_str());
  else
    fftwf_import_wisdom_from_filename(name.c_str());
}

std::string ExportedWisdom(bool isDouble) {
  char* text = isDouble ? fftw_export_wisdom_to_string() : fftwf_export_wisdom_to_string();
  if (!text) return {};
  std::string copy(text);
  std::free(text);
  return copy;
}

// Merges the file's wisdom (other processes may have added to it) with the planner's and writes
// the whole to a private file that then replaces the old one, so that a reader never sees half a
// file. Failures (a read-only home, a full disk) only cost the next process its measurements.
void SaveWisdom(bool isDouble) {
  const std::filesystem::path file = WisdomFile(isDouble);
  if (file.empty()) return;
  ImportWisdom(isDouble, file);
  const std::string text = ExportedWisdom(isDouble);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path partial = file;
  partial += "." + std::to_string(::getpid());
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::filesystem::remove(partial, error);
      return;
    }
  }
  std::filesystem::rename(partial, file, error);
  if (error) std::filesystem::remove(partial, error);
}

// Called under the planner lock: the file's wisdom is read once per precision.
void LoadWisdomOnce(bool isDouble) {
  static bool loaded[2] = {false, false};
  if (loaded[isDouble]) return;
  loaded[isDouble] = true;
  ImportWisdom(isDouble, WisdomFile(isDouble));
}

bool IsDouble(TransformKind kind) {
  switch (kind) {
    case TransformKind::ComplexForward64:
    case TransformKind::ComplexInverse64:
    case TransformKind::RealForward64:
    case TransformKind::RealInverse64:
      return true;
    default:
      return false;
  }
}

bool IsAligned(const void* p, bool isDouble) {
  double* d = static_cast<double*>(const_cast<void*>(p));
  float* f = static_cast<float*>(const_cast<void*>(p));
  return (isDouble ? fftw_alignment_of(d) : fftwf_alignment_of(f)) == 0;
}

constexpr int kInPlace = 1;
constexpr int kUnaligned = 2;

// Scratch arrays to plan on: as large as any kind of this length needs, SIMD-aligned, or shifted
// by one scalar when an unaligned plan is wanted.
class PlanningArrays {
 public:
  PlanningArrays(int length, bool isDouble, bool unaligned)
      : scalar_(isDouble ? sizeof(double) : sizeof(float)),
        // Each array holds n + 1 complex values (enough for every kind), rounded up so that the
        // second array starts as aligned as the first.
        stride_(((2 * static_cast<size_t>(length) + 2) * scalar_ + 63) / 64 * 64),
        block_(fftw_malloc(2 * stride_ + 64)),
        shift_(unaligned ? scalar_ : 0) {}
  ~PlanningArrays() { fftw_free(block_); }
  PlanningArrays(const PlanningArrays&) = delete;
  PlanningArrays& operator=(const PlanningArrays&) = delete;

  void* In() const { return static_cast<char*>(block_) + shift_; }
  void* Out(bool inPlace) const { return inPlace ? In() : static_cast<char*>(In()) + stride_; }

 private:
  size_t scalar_;
  size_t stride_;
  void* block_;
  size_t shift_;
};

void* Plan32(TransformKind kind, int n, float* in, float* out, unsigned flags) {
  auto* cin = reinterpret_cast<fftwf_complex*>(in);
  auto* cout = reinterpret_cast<fftwf_complex*>(out);
  switch (kind) {
    case TransformKind::ComplexForward32:
      return fftwf_plan_dft_1d(n, cin, cout, FFTW_FORWARD, flags);
    case TransformKind::ComplexInverse32:
      return fftwf_plan_dft_1d(n, cin, cout, FFTW_BACKWARD, flags);
    case TransformKind::RealForward32:
      return fftwf_plan_dft_r2c_1d(n, in, cout, flags);
    default:
      return fftwf_plan_dft_c2r_1d(n, cin, out, flags | FFTW_PRESERVE_INPUT);
  }
}

void* Plan64(TransformKind kind, int n, double* in, double* out, unsigned flags) {
  auto* cin = reinterpret_cast<fftw_complex*>(in);
  auto* cout = reinterpret_cast<fftw_complex*>(out);
  switch (kind) {
    case TransformKind::ComplexForward64:
      return fftw_plan_dft_1d(n, cin, cout, FFTW_FORWARD, flags);
    case TransformKind::ComplexInverse64:
      return fftw_plan_dft_1d(n, cin, cout, FFTW_BACKWARD, flags);
    case TransformKind::RealForward64:
      return fftw_plan_dft_r2c_1d(n, in, cout, flags);
    default:
      return fftw_plan_dft_c2r_1d(n, cin, out, flags | FFTW_PRESERVE_INPUT);
  }
}

}  // namespace

double PlanningSeconds() {
  return planningSeconds.load();
}

const Transform& Transform::Get(TransformKind kind, int length) {
  // Never destroyed: transforms (and references to them held by static objects elsewhere) stay
  // valid until the process has ended.
  using Cache = std::map<std::pair<TransformKind, int>, std::unique_ptr<Transform>>;
  static std::mutex lock;
  static Cache& cache = *new Cache;
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = cache[{kind, length}];
  if (!slot) slot = std::make_unique<Transform>(kind, length);
  return *slot;
}

void* Transform::MakePlan(int layout) const {
  const bool isDouble = IsDouble(kind_);
  const bool inPlace = (layout & kInPlace) != 0;
  const bool unaligned = (layout & kUnaligned) != 0;
  std::lock_guard<std::mutex> guard(PlannerLock());
  if (void* existing = plans_[layout].load(std::memory_order_acquire)) return existing;
  LoadWisdomOnce(isDouble);
  // Measuring overwrites the arrays it plans on: scratch arrays, never the caller's data.
  PlanningArrays arrays(length_, isDouble, unaligned);
  const unsigned flags = FFTW_MEASURE | (unaligned ? FFTW_UNALIGNED : 0u);
  const auto start = std::chrono::steady_clock::now();
  void* plan = isDouble ? Plan64(kind_, length_, static_cast<double*>(arrays.In()),
                                 static_cast<double*>(arrays.Out(inPlace)), flags)
                        : Plan32(kind_, length_, static_cast<float*>(arrays.In()),
                                 static_cast<float*>(arrays.Out(inPlace)), flags);
  AddPlanningTime(std::chrono::steady_clock::now() - start);
  SaveWisdom(isDouble);
  plans_[layout].store(plan, std::memory_order_release);
  return plan;
}

void* Transform::PlanFor(int layout) const {
  void* plan = plans_[layout].load(std::memory_order_acquire);
  return plan ? plan : MakePlan(layout);
}

void Transform::Execute(const void* in, void* out) const {
  const bool isDouble = IsDouble(kind_);
  const int layout =
      (in == out ? kInPlace : 0) | (IsAligned(in, isDouble) && IsAligned(out, isDouble) ? 0 : kUnaligned);
  void* plan = PlanFor(layout);
  auto* src = const_cast<void*>(in);
  switch (kind_) {
    case TransformKind::ComplexForward32:
    case TransformKind::ComplexInverse32:
      fftwf_execute_dft(static_cast<fftwf_plan>(plan), static_cast<fftwf_complex*>(src),
                        static_cast<fftwf_complex*>(out));
      break;
    case TransformKind::ComplexForward64:
    case TransformKind::ComplexInverse64:
      fftw_execute_dft(static_cast<fftw_plan>(plan), static_cast<fftw_complex*>(src),
                       static_cast<fftw_complex*>(out));
      break;
    case TransformKind::RealForward32:
      fftwf_execute_dft_r2c(static_cast<fftwf_plan>(plan), static_cast<float*>(src),
                            static_cast<fftwf_complex*>(out));
      break;
    case TransformKind::RealForward64:
      fftw_execute_dft_r2c(static_cast<fftw_plan>(plan), static_cast<double*>(src),
                           static_cast<fftw_complex*>(out));
      break;
    case TransformKind::RealInverse32:
      fftwf_execute_dft_c2r(static_cast<fftwf_plan>(plan), static_cast<fftwf_complex*>(src),
                            static_cast<float*>(out));
      break;
    case TransformKind::RealInverse64:
      fftw_execute_dft_c2r(static_cast<fftw_plan>(plan), static_cast<fftw_complex*>(src),
                           static_cast<double*>(out));
      break;
  }
}

}  // namespace numerics
