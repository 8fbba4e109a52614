/*
 * Stores numeric and text arrays in level 5 MAT files through matio and checks the finished file.
 * Each successful write adds the variable's name to a list in the handle, and closing compares
 * that list with the names found on reopening the path. The handle's matio pointer doubles as the
 * open flag: once it is null, writes are refused.
 */
#include "matfile/mat_file.h"

#include <matio.h>

#include <cstring>
#include <string>
#include <vector>

namespace matfile {

// matio reports neither short writes nor failed closes, so a file written here is read back
// after closing: it is complete when its variables are the ones written, in order.
struct File::Handle {
  mat_t* mat;
  bool writing;
  std::string path;
  std::vector<std::string> written;
};

namespace {

struct ClassCodes {
  matio_classes classType;
  matio_types dataType;
};

ClassCodes CodesOf(NumericClass kind) {
  switch (kind) {
    case NumericClass::Single:
      return {MAT_C_SINGLE, MAT_T_SINGLE};
    case NumericClass::UInt8:
      return {MAT_C_UINT8, MAT_T_UINT8};
    case NumericClass::Int16:
      return {MAT_C_INT16, MAT_T_INT16};
    // Double leaves the switch for the final return, which also serves a value outside the
    // enumeration.
    case NumericClass::Double:
      break;
  }
  return {MAT_C_DOUBLE, MAT_T_DOUBLE};
}

// Writes and frees a variable made by Mat_VarCreate (which does not copy the data).
bool WriteVariable(mat_t* mat, matvar_t* variable) {
  if (!variable) return false;
  // Mat_VarWrite returns 0 on success. The variable is freed whether or not the write succeeded.
  const bool written = Mat_VarWrite(mat, variable, MAT_COMPRESSION_NONE) == 0;
  Mat_VarFree(variable);
  return written;
}

// Reads only the variables' headers, so it compares names, their number and their order, not the
// stored values.
bool HoldsExactly(const std::string& path, const std::vector<std::string>& names) {
  mat_t* mat = Mat_Open(path.c_str(), MAT_ACC_RDONLY);
  if (!mat) return false;
  std::vector<std::string> found;
  while (matvar_t* variable = Mat_VarReadNextInfo(mat)) {
    found.emplace_back(variable->name ? variable->name : "");
    Mat_VarFree(variable);
  }
  Mat_Close(mat);
  return found == names;
}

// matio needs a data pointer even for an empty array.
const void* NonNull(const void* data) {
  // Static, so the returned pointer stays valid after the call.
  static const double kNothing = 0;
  return data ? data : &kNothing;
}

}  // namespace

std::unique_ptr<File> File::Create(const char* path) {
  mat_t* mat = path ? Mat_CreateVer(path, nullptr, MAT_FT_MAT5) : nullptr;
  // The constructor is private, which rules out std::make_unique. The File takes ownership of the
  // Handle.
  return mat ? std::unique_ptr<File>(new File(new Handle{mat, true, path, {}})) : nullptr;
}

std::unique_ptr<File> File::OpenForReading(const char* path) {
  mat_t* mat = path ? Mat_Open(path, MAT_ACC_RDONLY) : nullptr;
  return mat ? std::unique_ptr<File>(new File(new Handle{mat, false, path, {}})) : nullptr;
}

File::File(Handle* h) : handle(h) {}

File::~File() {
  // The verdict is dropped here, so a caller that needs it must call Close itself.
  Close();
  delete handle;
}

bool File::PutNumeric(const char* name, NumericClass kind, int rows, int cols, const void* real,
                      const void* imaginary) {
  // A negative size must be stopped before the casts below, which would turn -1 into the largest
  // size_t.
  if (!handle->mat || rows < 0 || cols < 0) return false;
  size_t dims[2] = {static_cast<size_t>(rows), static_cast<size_t>(cols)};
  const ClassCodes codes = CodesOf(kind);
  // matio keeps a pointer to this struct instead of copying it, so it must outlive the write
  // below.
  mat_complex_split_t parts = {const_cast<void*>(NonNull(real)), const_cast<void*>(NonNull(imaginary))};
  void* data = imaginary ? static_cast<void*>(&parts) : const_cast<void*>(NonNull(real));
  return Record(name, WriteVariable(handle->mat,
                                    Mat_VarCreate(name, codes.classType, codes.dataType, 2, dims, data,
                                                  (imaginary ? MAT_F_COMPLEX : 0) | MAT_F_DONT_COPY_DATA)));
}

bool File::PutText(const char* name, const char* text) {
  if (!handle->mat || !text) return false;
  // The terminator is not counted: "abc" is stored as 1 × 3.
  size_t dims[2] = {1, std::strlen(text)};
  return Record(name,
                WriteVariable(handle->mat, Mat_VarCreate(name, MAT_C_CHAR, MAT_T_UINT8, 2, dims,
                                                         const_cast<char*>(text), MAT_F_DONT_COPY_DATA)));
}

bool File::Record(const char* name, bool written) {
  if (written) handle->written.emplace_back(name);
  return written;
}

bool File::Close() {
  if (!handle->mat) return true;
  const int result = Mat_Close(handle->mat);
  handle->mat = nullptr;
  // The read-back has to follow Mat_Close, when the file is finished. Files opened for reading
  // skip it, because their list of written names stays empty.
  return result == 0 && (!handle->writing || HoldsExactly(handle->path, handle->written));
}

}  // namespace matfile
