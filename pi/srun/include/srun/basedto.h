// The data-object base: every parameter the parser reads and every response item a handler
// produces derives from DTO. Objects cross between copies of the runtime, so callers tell
// the classes apart only through dtoClass() and the as...() downcasts, never by RTTI.
#pragma once

#include <cstddef>
#include <new>

#include "srun/eeinfo.h"

class DriverSrun;
class HelpBufferSrun;

class ArbAsciiDTO;
class BlockDTO;
class BlockWfmInDTO;
class BoolDTO;
class BoolOnceDTO;
class CharDTO;
class EnumDTO;
class NonDecimalDTO;
class NrfArrayDTO;
class NrfDTO;
class NrfWfmInDTO;
class NumericDTO;
class StringBufDTO;
class StringConstDTO;
class SuffixDTO;

// Who owns a data object.
enum DTOStorageClassSrun : int {
  PooledDTOSrun = 0,   // the command processor's pool
  DynamicDTOSrun = 1,  // the list it ends up in: deleted when released
  StaticDTOSrun = 2,   // its creator: never deleted by the runtime
};

// The class code answered by dtoClass().
enum DTOClassSrun : int {
  SuffixDTOClassSrun = 0,
  NrfDTOClassSrun = 1,
  NumericDTOClassSrun = 2,
  StringDTOClassSrun = 3,
  CharDTOClassSrun = 6,
  NonDecimalDTOClassSrun = 7,
  BlockDTOClassSrun = 8,
  BoolDTOClassSrun = 10,
  BoolOnceDTOClassSrun = 11,
  EnumDTOClassSrun = 12,
  ArbAsciiDTOClassSrun = 13,
  NrfArrayDTOClassSrun = 14,
  AsyncDTOClassSrun = 16,
};

class DTO {
 public:
  DTO() = default;
  DTO(const DTO&) = delete;
  DTO& operator=(const DTO&) = delete;

  // Destroys the object; an object still busy is a consistency report.
  virtual ~DTO();

  // Data objects live in the runtime's data-object memory (srun/dtomemory.h).
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;
  static void operator delete(void* block, const std::nothrow_t&) noexcept;

  // Reads one data element from the driver. A soft failure means the element is not of
  // this type; a hard failure ends the command.
  virtual void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) = 0;
  virtual DTOClassSrun dtoClass() const = 0;
  // After a parsed element only the end of the message, a separator or white space may follow.
  virtual void checkTrailing(DriverSrun* driver, ParseStatusSrun& status);
  // The code and text reported when an unexpected character follows the element.
  virtual void unexpectedInput(int& code, const char*& text) const = 0;
  virtual void beginElements();
  virtual void endElements();
  virtual void clearElements();
  // List-like objects append the element just parsed; the default leaves status untouched.
  virtual void storeForRepetition(ParseStatusSrun& status);
  // Appends the help name of the type ("<Nrf>", "<string>", ...).
  virtual void helpType(HelpBufferSrun& help) const = 0;
  // End of use: releaseAttached, not busy, and a dynamic object deletes itself.
  virtual void release();
  virtual void releaseAttached();
  // Releases the object at once unless the driver still sends its text from it (it is busy);
  // answers whether it did. A busy object waits for its unit's release notice.
  bool releaseUnlessBusy() {
    if (busy_ != 0) return false;
    release();
    return true;
  }

  // Downcasts: null here; the named class and its subclasses answer themselves. The
  // reserved slots keep the agreed table order and always answer null.
  virtual BlockDTO* asBlock();
  virtual BlockWfmInDTO* asBlockWfmIn();
  virtual BoolDTO* asBool();
  virtual BoolOnceDTO* asBoolOnce();
  virtual DTO* asReservedA();
  virtual CharDTO* asChar();
  virtual EnumDTO* asEnum();
  virtual DTO* asReservedB();
  virtual DTO* asReservedC();
  virtual NonDecimalDTO* asNonDecimal();
  virtual NrfDTO* asNrf();
  virtual NumericDTO* asNumeric();
  virtual StringBufDTO* asStringBuf();
  virtual StringConstDTO* asStringConst();
  virtual SuffixDTO* asSuffix();
  virtual ArbAsciiDTO* asArbAscii();
  virtual DTO* asReservedD();
  virtual NrfArrayDTO* asNrfArray();
  virtual NrfWfmInDTO* asNrfWfmIn();

  // Consistency checks of the fields; only prints consistency reports.
  virtual void checkInvariants() const = 0;
  // Writes the value as response text into the driver. An object that copied its text
  // clears its busy flag here; one whose text the driver sends later by reference stays busy.
  virtual void writeResponse(DriverSrun* driver, ParseStatusSrun& status) = 0;

  // Destroys the object, and frees it when bit 0 of flags is set.
  void deleteSelf(int flags);
  void makeDynamic() { storageClass_ = DynamicDTOSrun; }
  // Prepares the object for the current command: waits while its earlier output is still
  // with the host, then marks it busy.
  void acquire(ParseStatusSrun& status, DriverSrun* driver);

  DTOStorageClassSrun storageClass() const { return storageClass_; }
  void setStorageClass(DTOStorageClassSrun storageClass) { storageClass_ = storageClass; }
  int busy() const { return busy_; }
  void setBusy(int busy) { busy_ = busy; }

 private:
  DTOStorageClassSrun storageClass_ = StaticDTOSrun;
  int busy_ = 0;
};

// A response object whose text a function of its creator writes.
class AsyncDTO : public DTO {
 public:
  static constexpr int maxArguments = 10;
  // The writer: user data, driver, status, a reserved 0, then the stored arguments
  // (those beyond the stored count are 0).
  using CallbackSrun = void (*)(int userData, DriverSrun* driver, ParseStatusSrun* status, int reserved,
                                int a0, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8,
                                int a9);

  // Stores the first count of the given arguments (at most maxArguments; more is a
  // consistency report and only maxArguments are kept).
  AsyncDTO(CallbackSrun callback, int userData, int count, const int* arguments);

  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override { return AsyncDTOClassSrun; }
  void unexpectedInput(int& code, const char*& text) const override;
  void helpType(HelpBufferSrun& help) const override;
  void checkInvariants() const override;
  // Calls the writer and clears the busy flag; the status is what the writer left.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

 private:
  CallbackSrun callback_;
  int userData_;
  int arguments_[maxArguments];
  int argumentCount_;
};
