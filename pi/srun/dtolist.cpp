#include "srun/dtolist.h"

#include "srun/basedto.h"
#include "srun/driver.h"
#include "srun/utils.h"

#include <cstdint>
#include <cstring>

namespace {

// Tells whether an object is not yet among the distinct objects kept so far. Short lists are
// searched directly; long ones (an array parameter adds one object per element) go through a
// hash set, so that telling 2048 entries apart stays linear.
class DistinctFilter {
 public:
  explicit DistinctFilter(int count) : useHash_(count > directLimit) {
    if (useHash_) {
      std::memset(slots_, 0, sizeof slots_);
    }
  }

  bool isNew(DTO* dto, DTO* const* kept, int keptCount) {
    return useHash_ ? insert(dto) : !isAmong(dto, kept, keptCount);
  }

 private:
  static constexpr int directLimit = 32;
  static constexpr int slotCount = 4096;

  static bool isAmong(const DTO* dto, DTO* const* kept, int keptCount) {
    for (int j = 0; j < keptCount; ++j) {
      if (kept[j] == dto) {
        return true;
      }
    }
    return false;
  }

  bool insert(DTO* dto) {
    const auto hash =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(dto)) * 0x9E3779B97F4A7C15ULL;
    int slot = static_cast<int>(hash >> 52) & (slotCount - 1);
    while (slots_[slot] != nullptr) {
      if (slots_[slot] == dto) {
        return false;
      }
      slot = (slot + 1) & (slotCount - 1);
    }
    slots_[slot] = dto;
    return true;
  }

  bool useHash_;
  DTO* slots_[slotCount];
};

}  // namespace

DTOListSrun::DTOListSrun() : count_(0), entries_{} {}

DTOListSrun::~DTOListSrun() = default;

void DTOListSrun::add(DTO* dto, ParseStatusSrun& status) {
  if (!checkSrun(dto != nullptr)) {
    return;
  }
  if (count_ >= capacity) {
    status.setError(100, "Too many parameters");
    return;
  }
  entries_[count_++] = dto;
  status.setSuccess();
}

void DTOListSrun::addUnchecked(DTO* dto) {
  if (checkSrun(dto != nullptr) && checkSrun(count_ < capacity)) {
    entries_[count_++] = dto;
  }
}

DTO* DTOListSrun::fetch(int i) const {
  if (!checkSrun(i >= 0 && i < count_)) {
    return nullptr;
  }
  checkSrun(entries_[i] != nullptr);
  return entries_[i];
}

void DTOListSrun::remove(DTO* dto) {
  for (int i = 0; i < count_; ++i) {
    if (entries_[i] == dto) {
      std::memmove(entries_ + i, entries_ + i + 1, sizeof(DTO*) * static_cast<std::size_t>(count_ - i - 1));
      entries_[--count_] = nullptr;
      return;
    }
  }
}

void DTOListSrun::removeAll(const DTOListSrun& other) {
  for (int i = 0; i < other.count_; ++i) {
    remove(other.entries_[i]);
  }
}

bool DTOListSrun::contains(const DTO* dto) const {
  for (int i = 0; i < count_; ++i) {
    if (entries_[i] == dto) {
      return true;
    }
  }
  return false;
}

// out may be this list's own entries: an object is read before its place can be overwritten.
int DTOListSrun::collectDistinct(DTO** out) const {
  if (count_ <= 1) {
    if (count_ == 1) out[0] = entries_[0];
    return count_;
  }
  DistinctFilter filter(count_);
  int distinct = 0;
  for (int i = 0; i < count_; ++i) {
    DTO* dto = entries_[i];
    if (filter.isNew(dto, out, distinct)) {
      out[distinct++] = dto;
    }
  }
  return distinct;
}

void DTOListSrun::copyDistinct(const DTOListSrun& other) {
  clear();
  count_ = other.collectDistinct(entries_);
}

void DTOListSrun::releaseEntries() {
  const int distinct = collectDistinct(entries_);
  for (int i = distinct; i < count_; ++i) {
    entries_[i] = nullptr;
  }
  count_ = distinct;
  for (int i = 0; i < distinct; ++i) {
    entries_[i]->release();
  }
  clear();
}

void DTOListSrun::writeResponses(DriverSrun* driver, ParseStatusSrun& status, DTOListSrun* remover) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  status.setSuccess();
  if (count_ == 0) {
    return;
  }
  for (int i = 0; i < count_; ++i) {
    if (driver->indefiniteBlockWritten()) {
      status.setError(440, "No further parameters allowed following output of arbitrary data");
      break;
    }
    if (i > 0) {
      driver->putCharacter(',');
    }
    entries_[i]->writeResponse(driver, status);
    if (!status.isSuccess()) {
      break;
    }
  }
  if (remover != nullptr) {
    remover->removeAll(*this);
  }
  // The list empties while its objects go to the release queue. collectDistinct moved the
  // distinct objects to the front and left the places behind them as they were.
  const int distinct = count_ == 1 ? 1 : collectDistinct(entries_);
  for (int i = distinct; i < count_; ++i) {
    entries_[i] = nullptr;
  }
  count_ = 0;
  // Only a busy object goes through the driver's release queue.
  for (int i = 0; i < distinct; ++i) {
    DTO* const dto = entries_[i];
    entries_[i] = nullptr;
    if (!dto->releaseUnlessBusy()) driver->deferRelease(dto);
  }
  driver->endResponseUnit();
}

void DTOListSrun::checkInvariants() const {
  checkSrun(count_ >= 0 && count_ <= capacity);
  for (int i = 0; i < capacity; ++i) {
    if (i < count_ && entries_[i] != nullptr) {
      entries_[i]->checkInvariants();
    } else {
      checkSrun(i < count_ || entries_[i] == nullptr);
    }
  }
}
