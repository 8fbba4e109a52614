// The command processor's pool of shared data objects: one object per 's' pattern word,
// found by the word's address.
#pragma once

#include <cstdint>

class DTO;

// A data-object factory as a grammar-table word holds it.
using DTOFactorySrun = DTO* (*)();

class DTOPoolSrun {
 public:
  static constexpr int growth = 16;

  DTOPoolSrun();
  // Destroys every pooled object.
  ~DTOPoolSrun();
  DTOPoolSrun(const DTOPoolSrun&) = delete;
  DTOPoolSrun& operator=(const DTOPoolSrun&) = delete;

  // Calls the factory the word holds and pools the new object under the word's address.
  void registerWord(const std::intptr_t* word);
  // The object pooled for the word; null (a consistency report) when none is.
  DTO* get(const std::intptr_t* word) const;
  int size() const { return count_; }
  void checkInvariants() const;

 private:
  void grow();

  int capacity_;
  int count_;
  DTO** objects_;
  const std::intptr_t** keys_;
};
