/*
 * Creates objects for pattern words ahead of use and finds them again by the address of the word,
 * not its content. registerWord calls the factory held in the word and stores object and key at
 * the same index of two parallel arrays, which get searches in order. The pool owns the objects
 * and destroys them with itself.
 */
#include "srun/dtopool.h"

#include "srun/basedto.h"
#include "srun/utils.h"

DTOPoolSrun::DTOPoolSrun()
    : capacity_(growth), count_(0), objects_(new DTO*[growth]()), keys_(new const std::intptr_t*[growth]()) {}

DTOPoolSrun::~DTOPoolSrun() {
  for (int i = 0; i < count_; ++i) {
    objects_[i]->deleteSelf(1);
  }
  delete[] objects_;
  delete[] keys_;
}

// Adds a fixed number of slots; existing pairs keep their indices.
void DTOPoolSrun::grow() {
  const int capacity = capacity_ + growth;
  auto** objects = new DTO*[static_cast<unsigned>(capacity)]();
  auto** keys = new const std::intptr_t*[static_cast<unsigned>(capacity)]();
  for (int i = 0; i < count_; ++i) {
    objects[i] = objects_[i];
    keys[i] = keys_[i];
  }
  delete[] objects_;
  delete[] keys_;
  objects_ = objects;
  keys_ = keys;
  capacity_ = capacity;
}

void DTOPoolSrun::registerWord(const std::intptr_t* word) {
  if (!checkSrun(word != nullptr && *word != 0)) {
    return;
  }
  DTO* object = reinterpret_cast<DTOFactorySrun>(*word)();
  if (!checkSrun(object != nullptr)) {
    return;
  }
  if (count_ == capacity_) {
    grow();
  }
  // Marks the object as pooled, which checkInvariants expects of each entry.
  object->setStorageClass(PooledDTOSrun);
  objects_[count_] = object;
  keys_[count_] = word;
  ++count_;
}

DTO* DTOPoolSrun::get(const std::intptr_t* word) const {
  for (int i = 0; i < count_; ++i) {
    // Two words with the same factory differ in address, so each has its own object.
    if (keys_[i] == word) {
      return objects_[i];
    }
  }
  assertFailedSrun();
  return nullptr;
}

void DTOPoolSrun::checkInvariants() const {
  checkSrun(count_ >= 0 && capacity_ >= 0 && count_ <= capacity_);
  checkSrun(objects_ != nullptr && keys_ != nullptr);
  for (int i = 0; i < count_; ++i) {
    checkSrun(objects_[i] != nullptr && objects_[i]->storageClass() == PooledDTOSrun);
    checkSrun(keys_[i] != nullptr);
  }
}
