// The parameter and response list of one command: up to 2048 data objects in order.
#pragma once

class DTO;
class DriverSrun;
class ParseStatusSrun;

class DTOListSrun {
 public:
  static constexpr int capacity = 2048;

  DTOListSrun();
  // Leaves the objects alone: the list owns them only through their storage class.
  virtual ~DTOListSrun();
  DTOListSrun(const DTOListSrun&) = delete;
  DTOListSrun& operator=(const DTOListSrun&) = delete;

  // Appends; a full list fails with 100 "Too many parameters" (hard) and stores nothing.
  void add(DTO* dto, ParseStatusSrun& status);
  // Appends without a status; a null object or a full list is a consistency report.
  void addUnchecked(DTO* dto);
  DTO* fetch(int i) const;
  int size() const { return count_; }
  void clear() {
    for (int i = 0; i < count_; ++i) entries_[i] = nullptr;
    count_ = 0;
  }
  // Removes the first entry equal to dto.
  void remove(DTO* dto);
  // Removes, for each entry of other in order, its first occurrence here.
  void removeAll(const DTOListSrun& other);
  bool contains(const DTO* dto) const;
  // The distinct objects in order of first appearance; out needs capacity entries.
  int collectDistinct(DTO** out) const;
  void copyDistinct(const DTOListSrun& other);
  // Releases each distinct object once, then clears the list.
  void releaseAll() {
    if (count_ != 0) releaseEntries();
  }
  // Writes the response items separated by ',', hands every distinct object to the
  // driver's release queue, ends the response unit, removes the entries from remover
  // (when given) and clears the list.
  void writeResponses(DriverSrun* driver, ParseStatusSrun& status, DTOListSrun* remover);
  void checkInvariants() const;

  // Response helpers: create a dynamic response object and add it. These are defined beside
  // the classes they create: addDouble and addInt (an NrfDTO, exponent and integer output)
  // in numericdto.cpp, addBool (a BoolDTO) in booldto.cpp, addString (a StringBufDTO with
  // an owned 256-byte buffer) in stringdto.cpp.
  void addDouble(double value, ParseStatusSrun& status);
  void addInt(int value, ParseStatusSrun& status);
  void addBool(bool value, ParseStatusSrun& status);
  void addString(const char* text, ParseStatusSrun& status);

 private:
  void releaseEntries();

  // The count sits before the entries, so that it shares a cache line with the first ones.
  int count_;
  DTO* entries_[capacity];
};
