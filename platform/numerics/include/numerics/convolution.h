#pragma once
// Full linear convolution of two sequences, directly or through FFTW3 transforms.
//
// out[p] = sum over j of a[p - j] b[j] for p = 0 .. na + nb - 2 (na, nb >= 1); out must hold
// na + nb - 1 values and must not overlap a or b. Complex sequences are interleaved (re, im)
// pairs, na and nb counting complex values. Both methods compute in double: single-precision
// inputs are widened and the result rounded once. The direct method is exact up to the rounding
// of its products and sums; the transform method agrees with it within a few units of
// 1e-16 * sum |a| * sum |b| (double) at the sizes where it is chosen.

namespace numerics {

enum class ConvolutionMethod {
  Automatic,  // direct for short inputs, by transforms where that is faster
  Direct,
  Transform,
};

// The method that Automatic picks for real and for complex sequences of these lengths.
ConvolutionMethod ChooseConvolutionMethod(int na, int nb);
ConvolutionMethod ChooseComplexConvolutionMethod(int na, int nb);

void Convolve(const double* a, int na, const double* b, int nb, double* out,
              ConvolutionMethod method = ConvolutionMethod::Automatic);
void Convolve(const float* a, int na, const float* b, int nb, float* out,
              ConvolutionMethod method = ConvolutionMethod::Automatic);
// Interleaved complex single-precision sequences.
void ConvolveComplex(const float* a, int na, const float* b, int nb, float* out,
                     ConvolutionMethod method = ConvolutionMethod::Automatic);

// The smallest length >= n whose only prime factors are 2, 3 and 5 (fast for FFTW).
int FastTransformLength(int n);

}  // namespace numerics
