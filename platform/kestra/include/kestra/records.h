// Acquisition sources and the IQ records they store: a source instance of the system, its record
// sets (one set per acquisition, several records for a fast-frame acquisition) and a record's data
// settings and IQ samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestra/api.h"

namespace Orvanta::RF::Kestra::Shared {

// An acquisition source of the system, found by its identifier; its own interfaces say more.
class KESTRA_API ISourceInstance {
 public:
  virtual ~ISourceInstance();
};

// What a record was acquired with; the source's own interfaces say more.
class KESTRA_API IDataSettings {
 public:
  virtual ~IDataSettings();
};

struct IQPair {
  float I = 0;
  float Q = 0;
};
using IQArray = std::vector<IQPair>;

class KESTRA_API IRecord {
 public:
  virtual ~IRecord();
  virtual std::shared_ptr<IDataSettings> GetDataSettingsObject() = 0;
  virtual double TriggerPosition() const = 0;
  // The time stamp in its text form.
  virtual std::string Timestamp() const = 0;
  virtual int QuillmarkID() const = 0;
  virtual bool RealTime() const = 0;
};

// A record that holds IQ samples.
class KESTRA_API IIQData {
 public:
  virtual ~IIQData();
  // `count` pairs from pair `first` into `data`; what a range beyond the record gives is the
  // record's: here the pairs that lie inside it.
  virtual bool GetData2(long long first, long long count, IQArray& data) = 0;
};

class KESTRA_API IRecordSet {
 public:
  virtual ~IRecordSet();
  virtual int ID() const = 0;
  virtual std::vector<std::shared_ptr<IRecord>> Records() = 0;
};

class KESTRA_API IRecordSetCollection {
 public:
  virtual ~IRecordSetCollection();
  virtual int FirstRecordSet() const = 0;
  // Null when no set is stored.
  virtual std::shared_ptr<IRecordSet> GetLatestRecordSet() = 0;
  virtual std::shared_ptr<IRecordSet> GetRecordSet(int id) = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared
