// The byte storage of the string, arbitrary-ASCII and block data objects (a buffer that the
// object created itself, or one it borrows from its creator), and the raw-data reading they share.
#pragma once

#include "srun/utils.h"

class DriverMsgSrun;
class DriverSrun;

// What may follow a complete data element: the end of the message, ';' or ','.
bool endsDataElementSrun(const DriverMsgSrun& element);

// Reads and drops up to count raw bytes from the driver (count < 0: any number), stopping
// early at the first element that is not a character. Answers the number dropped.
long long discardRawSrun(DriverSrun& driver, long long count);

class DTOBufferSrun {
 public:
  DTOBufferSrun() = default;
  DTOBufferSrun(const DTOBufferSrun&) = delete;
  DTOBufferSrun& operator=(const DTOBufferSrun&) = delete;
  // Frees a buffer the object created, and a borrowed one it was told to own.
  ~DTOBufferSrun();

  // Replaces the storage by a zeroed buffer of capacity bytes and copies the first
  // sourceLength bytes of source into it (none when source is null). The length becomes
  // the number copied. The buffer is freed with the object whatever owns says; owns is
  // only the flag the object reports (a pooled object must not own its storage).
  void create(int capacity, const char* source, int sourceLength, BoolSrun owns);
  // Uses capacity + 1 bytes at storage, which live as long as the owner (they lie behind it in
  // its own block), and copies the first sourceLength bytes of source into them, followed by a
  // zero byte. The storage is never freed on its own; owns is only the flag reported.
  void place(char* storage, int capacity, const char* source, int sourceLength, BoolSrun owns);
  // Uses data itself, length bytes of it, as the storage (the capacity is the length).
  // With owns set the object frees it (it must come from new[]).
  void borrow(const char* data, int length, BoolSrun owns);
  // Copies length bytes into the buffer; a length above the capacity is a consistency
  // report and only capacity bytes are copied. Answers the length stored.
  int copyIn(const char* source, int length);

  char* data() const { return data_; }
  int capacity() const { return capacity_; }
  int length() const { return length_; }
  void setLength(int length) { length_ = length; }
  BoolSrun owns() const { return owns_; }
  // The consistency checks: a buffer present, the length within the capacity.
  void checkInvariants() const;

 private:
  void freeStorage();

  char* data_ = nullptr;
  int capacity_ = 0;
  int length_ = 0;
  BoolSrun owns_ = 0;
  bool frees_ = false;
  // Whether data_ is a block of the data-object memory (else the owner's new[] block).
  bool ownBlock_ = false;
};
