/*
 * Estimates how many samples to average for a given bandwidth ratio, using polynomials fitted in
 * pieces. GetSamples refuses a ratio that is not positive, answers 1 above the modelled range, and
 * otherwise maps the ratio to a sigma with GetSigma and that sigma to a count with GetRatio. The
 * overload taking n scales the count and rounds it to an int. The constructor loads the
 * coefficient tables, and the queries only read them.
 */
#include "dspl/video_bandwidth.h"

#include <climits>
#include <cmath>

#include "dspl/exception.h"

namespace DSPL {
namespace {

// The largest ratio the fitted model covers soundly; a video filter wider than this smooths
// nothing that the resolution filter has not already smoothed.
constexpr double kLargestModelledRatio = 2.0;

// Coefficients run from the highest power down to the constant, so the tables below must keep that
// order. At least one is needed, as c[0] is read unconditionally.
double Horner(const VecReal64& c, double x) {
  double y = c[0];
  for (int i = 1; i < c.GetSize(); ++i) y = y * x + c[i];
  return y;
}

// N is deduced from the array, so the imported length cannot differ from the table's.
template <int N>
VecReal64 Load(const double (&table)[N]) {
  VecReal64 v;
  v.Import(table, N);
  return v;
}

}  // namespace

const double VideoBandwidth::m_sigmaCoef1[6] = {-3.0172699632751767, 16.97681133040243,  -35.70543261937426,
                                                34.37682408531161,   -13.63486655806543, 5.875083221318261};
const double VideoBandwidth::m_sigmaCoef2[6] = {2360.0777605615863,  -3167.1218838334507, 1562.5810314084906,
                                                -355.94700111743293, 43.54864454427097,   0.2129877165958531};
const double VideoBandwidth::m_ratioCoef1[8] = {-0.1444220665677666, 4.579597973131627,   -62.03116852778941,
                                                465.2492595223047,   -2086.8327771309146, 5598.063604122364,
                                                -8316.789500170375,  5280.867054608582};
const double VideoBandwidth::m_ratioCoef2[5] = {0.7257993366853106, -8.06596313681175, 34.68617092562754,
                                                -69.92148442977329, 58.83026987780643};

VideoBandwidth::VideoBandwidth()
    : sigma1(Load(m_sigmaCoef1)),
      sigma2(Load(m_sigmaCoef2)),
      ratio1(Load(m_ratioCoef1)),
      ratio2(Load(m_ratioCoef2)) {}

VideoBandwidth::~VideoBandwidth() = default;

// Below 0.0004 a square root law replaces the fit: r = 0.0001 gives 0.093. A ratio equal to split
// belongs to c1.
double VideoBandwidth::GetSigma(const VecReal64& c1, const VecReal64& c2, double split, double r) const {
  if (r < 0.0004) return std::sqrt(r) * 9.3;
  if (r >= split) return Horner(c1, r);
  return Horner(c2, r);
}

// Small sigmas follow an inverse square law rounded to a whole number, so 0.093 gives 2188. Sigmas
// of exactly 1.4 and 3.45 both use c2.
double VideoBandwidth::GetRatio(const VecReal64& c1, const VecReal64& c2, double s) const {
  if (s > 5.2) return 1.0;
  if (s < 1.4) return std::trunc(18.9225 / s / s + 0.5);
  if (s > 3.45) return Horner(c1, s);
  return Horner(c2, s);
}

double VideoBandwidth::GetSamples(double ratio) const {
  // Written as a negated comparison so that NaN is refused too.
  if (!(ratio > 0)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  if (ratio > kLargestModelledRatio) return 1.0;
  return GetRatio(ratio1, ratio2, GetSigma(sigma1, sigma2, 0.5, ratio));
}

int VideoBandwidth::GetSamples(double ratio, int n) const {
  // Clamped while still a double, because converting an out-of-range value to int is undefined.
  // 2188 samples times n = 1000000 exceeds INT_MAX and returns INT_MAX.
  const double count = std::trunc(GetSamples(ratio) * n + 0.5);
  return count >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

}  // namespace DSPL
