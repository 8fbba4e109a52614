// Reads oracle fixtures: text files of lines "key value value ...", written by committed scripts.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dsp_testing {

class Fixture {
 public:
  explicit Fixture(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
      throw std::runtime_error("cannot open fixture " + path);
    }
    for (std::string line; std::getline(file, line);) {
      std::istringstream fields(line);
      std::string key;
      fields >> key;
      std::vector<double>& values = values_[key];
      for (std::string field; fields >> field;) {
        values.push_back(std::stod(field));
      }
    }
  }

  // The values of key; throws when the fixture has no such line.
  const std::vector<double>& operator[](const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
      throw std::out_of_range("fixture has no " + key);
    }
    return found->second;
  }

 private:
  std::map<std::string, std::vector<double>> values_;
};

}  // namespace dsp_testing
