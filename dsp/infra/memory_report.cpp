// The allocation-failure report "DSPLMemoryAllocError.txt" with the system's memory figures:
// physical memory and swap from /proc/meminfo, the process's address space from its limit (or
// the user address space of the platform) and /proc/self/status. A figure that cannot be read
// is written as 0.
#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "dspl/allocation.h"

namespace DSPL {
namespace {

constexpr const char* kReportFile = "DSPLMemoryAllocError.txt";
// The user address space of a 64-bit Linux process (47 bits), in KiB.
constexpr long kUserAddressSpaceKiB = (1L << 47) >> 10;

// The value of a "Key:   value kB" line of a /proc status file, 0 when absent.
long ReadProcKiB(const char* path, const std::string& key) {
  std::ifstream file(path);
  std::string name;
  long value = 0;
  while (file >> name) {
    if (name == key + ":" && file >> value) {
      return value;
    }
    file.ignore(1 << 12, '\n');
  }
  return 0;
}

struct MemoryFigures {
  long loadPercent;
  long totalPhysKiB;
  long availPhysKiB;
  long totalPageKiB;
  long availPageKiB;
  long totalVirtualKiB;
  long availVirtualKiB;
};

long AddressSpaceKiB() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    return static_cast<long>(limit.rlim_cur >> 10);
  }
  return kUserAddressSpaceKiB;
}

MemoryFigures ReadMemoryFigures() {
  MemoryFigures m{};
  m.totalPhysKiB = ReadProcKiB("/proc/meminfo", "MemTotal");
  m.availPhysKiB = ReadProcKiB("/proc/meminfo", "MemAvailable");
  m.totalPageKiB = ReadProcKiB("/proc/meminfo", "SwapTotal");
  m.availPageKiB = ReadProcKiB("/proc/meminfo", "SwapFree");
  m.loadPercent = m.totalPhysKiB > 0 ? (m.totalPhysKiB - m.availPhysKiB) * 100 / m.totalPhysKiB : 0;
  m.totalVirtualKiB = AddressSpaceKiB();
  m.availVirtualKiB = m.totalVirtualKiB - ReadProcKiB("/proc/self/status", "VmSize");
  return m;
}

}  // namespace

void DumpDSPLMemoryAllocError(int bytes, const char* note) {
  const MemoryFigures m = ReadMemoryFigures();
  std::FILE* file = std::fopen(kReportFile, "w");
  if (file == nullptr) {
    return;
  }
  constexpr int kWidth = 7;
  const char* unit = "K";
  std::fprintf(file, "System tried to allocate %d bytes.\n", bytes);
  if (note != nullptr) {
    std::fprintf(file, "%s \n", note);
  }
  std::fprintf(file, "The MemoryStatus structure is %ld bytes long.\n",
               static_cast<long>(sizeof(struct sysinfo)));
  std::fprintf(file, "It should be %d.\n", 32);
  std::fprintf(file, "%ld percent of memory is in use.\n", m.loadPercent);
  std::fprintf(file, "There are %*ld total %sbytes of physical memory.\n", kWidth, m.totalPhysKiB, unit);
  std::fprintf(file, "There are %*ld free %sbytes of physical memory.\n", kWidth, m.availPhysKiB, unit);
  std::fprintf(file, "There are %*ld total %sbytes of paging file.\n", kWidth, m.totalPageKiB, unit);
  std::fprintf(file, "There are %*ld free %sbytes of paging file.\n", kWidth, m.availPageKiB, unit);
  std::fprintf(file, "There are %*lx total %sbytes of virtual memory.\n", kWidth,
               static_cast<unsigned long>(m.totalVirtualKiB), unit);
  std::fprintf(file, "There are %*lx free %sbytes of virtual memory.\n", kWidth,
               static_cast<unsigned long>(m.availVirtualKiB), unit);
  std::fclose(file);
}

}  // namespace DSPL
