// VideoBandwidth: by how much a spectrum's acquisition is lengthened so that averaging emulates a
// video filter of the given VBW/RBW ratio.
#pragma once

#include "dspl/export.h"
#include "dspl/vectors.h"

namespace DSPL {

class DSPL_API VideoBandwidth {
 public:
  // Fitted polynomials, highest power first.
  static const double m_sigmaCoef1[6];
  static const double m_sigmaCoef2[6];
  static const double m_ratioCoef1[8];
  static const double m_ratioCoef2[5];

  VideoBandwidth();
  virtual ~VideoBandwidth();
  VideoBandwidth(const VideoBandwidth&) = default;
  VideoBandwidth& operator=(const VideoBandwidth&) = default;

  // The averaging factor for a VBW/RBW ratio. Ratios above 2 need no lengthening (1.0), where
  // the fitted model would leave its range; a ratio that is not positive throws 8005.
  double GetSamples(double ratio) const;
  // trunc(GetSamples(ratio) * n + 0.5), saturated at the largest int.
  int GetSamples(double ratio, int n) const;

 private:
  double GetSigma(const VecReal64& c1, const VecReal64& c2, double split, double r) const;
  double GetRatio(const VecReal64& c1, const VecReal64& c2, double s) const;

  VecReal64 sigma1;
  VecReal64 sigma2;
  VecReal64 ratio1;
  VecReal64 ratio2;
};

}  // namespace DSPL
