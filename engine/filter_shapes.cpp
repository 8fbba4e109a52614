#include "filter_shapes.h"

#include <cmath>
#include <cstring>

namespace varnok {

namespace {

using Complex = std::complex<double>;

constexpr double kSqrtLn2 = 0.8325546111576977;

// Raised-cosine transition of a Nyquist response, f in symbol rates, a the roll-off.
double nyquistPower(double x, double a) {
  const double f = std::fabs(x);
  if (f <= (1.0 - a) / 2.0) return 1.0;
  if (f < (1.0 + a) / 2.0) return (1.0 - std::sin((2.0 * f - 1.0) * M_PI / (2.0 * a))) / 2.0;
  return 0.0;
}

Complex rootNyquist(double x, double a, const ShapeInputs&) {
  return std::sqrt(nyquistPower(x, a));
}

Complex nyquist(double x, double a, const ShapeInputs&) {
  return nyquistPower(x, a);
}

// Gaussian response of bandwidth-time product a: 1/sqrt(2) at x = a. At x = 0 it is 1 for every
// a, also for a = 0, where the formula alone would divide zero by zero.
Complex gauss(double x, double a, const ShapeInputs&) {
  if (x == 0.0) return 1.0;
  const double u = x * kSqrtLn2 / (std::sqrt(2.0) * a);
  return std::exp(-(u * u));
}

Complex halfSine(double x, double, const ShapeInputs&) {
  return (x > -0.5 && x < 0.5) ? std::cos(M_PI * x) : 0.0;
}

Complex rectangle(double x, double, const ShapeInputs& inputs) {
  const double b = inputs.samplingRatio;
  const double t = std::fabs(x);
  if (t > 0.5 + b) return 0.0;
  if (t < 0.5 - b) return 1.0;
  return (0.5 + b - t) / (2.0 * b);
}

// Linear interpolation of the user table at x symbol periods from its centroid.
Complex user(double x, double, const ShapeInputs& inputs) {
  const UserFilterTable& table = *inputs.user;
  const double p = x * table.step + table.centroid;
  const int i = static_cast<int>(p);
  const double r = p - i;
  if (p <= -1.0 || i >= table.count) return 0.0;
  const Complex point(table.re[i], table.im[i]);
  if (r == 0.0) return point;
  if (r < 0.0) return (1.0 + r) * point;
  if (i + 1 == table.count) return (1.0 - r) * point;
  return (1.0 - r) * point + r * Complex(table.re[i + 1], table.im[i + 1]);
}

constexpr FilterShape kFilterShapeTable[] = {
    {"root nyquist", 0, rootNyquist},
    {"nyquist", 0, nyquist},
    {"gauss", 0, gauss},
    {"half sine", kTimeDomain, halfSine},
    {"rectangle", kTimeDomain, rectangle},
    {"user", kTimeDomain | kReadsUserTable, user},
};

}  // namespace

const FilterShape* findFilterShape(const char* name) {
  if (!name) return nullptr;
  for (const FilterShape& shape : kFilterShapeTable) {
    if (std::strcmp(shape.name, name) == 0) return &shape;
  }
  return nullptr;
}

bool isNyquistShape(const FilterShape* shape) {
  return shape && std::strcmp(shape->name, "nyquist") == 0;
}

}  // namespace varnok
