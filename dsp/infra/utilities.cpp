#include "dspl/utilities.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace DSPL {
namespace {

// The full file name of the running program ("" when the system does not tell it).
std::string ExecutablePath() {
  std::string buffer(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

// Removes the last component (and the separator before it); the root stays the root.
void RemoveLastComponent(std::string& folder) {
  const std::size_t slash = folder.find_last_of('/');
  folder.resize(slash == std::string::npos ? 0 : slash);
}

char* Duplicate(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

char* Utilities::GetAbsolutePath(const char* path) {
  if (!path) return nullptr;
  std::string rest(path);
  std::replace(rest.begin(), rest.end(), '\\', '/');
  if (rest.starts_with('/')) return Duplicate(rest);
  std::string base = ExecutablePath();
  RemoveLastComponent(base);
  RemoveLastComponent(base);
  while (rest.starts_with("../")) {
    RemoveLastComponent(base);
    rest.erase(0, 3);
  }
  return Duplicate(base + "/" + rest);
}

void Utilities::TimeStamp(FILE* stream) {
  if (!stream) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "";
  if (localtime_r(&now, &local) && asctime_r(&local, text)) std::fprintf(stream, "%s \n", text);
}

}  // namespace DSPL
