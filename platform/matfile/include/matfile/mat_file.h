// A MAT file opened for writing or reading. Arrays are two-dimensional; numeric data is given
// column by column (a column vector is simply its n values), complex data as two separate arrays.
#pragma once

#include <memory>

namespace matfile {

enum class NumericClass { Double, Single, UInt8, Int16 };

class File {
 public:
  // A new file replacing any existing one at path, or null when it cannot be created.
  static std::unique_ptr<File> Create(const char* path);
  // An existing MAT file opened for reading, or null when it cannot be opened.
  static std::unique_ptr<File> OpenForReading(const char* path);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Stores a rows × cols array; imaginary is null for real data. False when it cannot be
  // written.
  bool PutNumeric(const char* name, NumericClass kind, int rows, int cols, const void* real,
                  const void* imaginary);
  // Stores text as a 1 × length character array.
  bool PutText(const char* name, const char* text);
  // Closes the file; false when the library reports a failure or, for a file written here,
  // when reading it back does not find exactly the variables written. Later calls do nothing.
  bool Close();

 private:
  struct Handle;
  explicit File(Handle* handle);
  bool Record(const char* name, bool written);
  Handle* handle;
};

}  // namespace matfile
