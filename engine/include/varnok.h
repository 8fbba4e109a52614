/* Varnok: the modulation analysis engine's C interface.
 *
 * The caller describes the signal (modulation, sampling interval, symbol rate, filters, options),
 * hands over one record of I/Q samples with vxaAnalyzeIQData and reads back the results.
 * Every function returns an int: 0 for success and -1 for a rejected or failed call, except the
 * getters that return counts or results. All state is static: one caller, one analysis at a time.
 * vxaInterrupt is the only call meant for a second thread.
 *
 * Errors of an analysis are also written to the error log as "ERROR: <message>", the file being
 * rewritten for every message. The log file is the one named by the environment variable
 * VARNOK_ERROR_LOG, else "VXA.TXT" in the temporary folder ($TMPDIR, else /tmp).
 */
#ifndef VARNOK_H
#define VARNOK_H

#if defined(__GNUC__)
#define VARNOK_API __attribute__((visibility("default")))
#else
#define VARNOK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Set-up */
VARNOK_API int vxaSetModulationType(const char* name);
VARNOK_API int vxaSetSamplingInterval(double seconds);
VARNOK_API int vxaSetSymbolRate(double symbolsPerSecond);
VARNOK_API int vxaSetFrequencyError(double hz);
VARNOK_API int vxaSetMaximumFrequencyError(double hz);
VARNOK_API int vxaSetAnalysisWindow(int start, int length);
VARNOK_API int vxaSetAnalyzeLength(int samples);
VARNOK_API int vxaSetMeasurementFilter(const char* name, double parameter);
VARNOK_API int vxaSetReferenceFilter(const char* name, double parameter);
VARNOK_API int vxaSetMeasurementUserDefinedFilter(const double* re, const double* im, double step, int count);
VARNOK_API int vxaSetReferenceUserDefinedFilter(const double* re, const double* im, double step, int count);
VARNOK_API int vxaSetCorrectionTable(const double* magnitudeDb, const double* phaseDegrees, int count);
VARNOK_API int vxaSetModulationDepth(double depth);
VARNOK_API int vxaSetFrequencyDeviation(double hz);
VARNOK_API int vxaSetCpmModulationIndex(double first, double second);
VARNOK_API int vxaSetSymbolTimingSearch(double relativeRange);
VARNOK_API int vxaSetBurstDetectionMode(int enable, double threshold);
VARNOK_API int vxaSetSymbolPosition(int position);

/* Analysis and control */
VARNOK_API int vxaAnalyzeIQData(double* i, double* q, double* refI, double* refQ, int count);
VARNOK_API int vxaInterrupt(void);

/* Results */
VARNOK_API int vxaGetSymbolOffset(double* symbols);
VARNOK_API int vxaGetFrequencyError(double* hz);
VARNOK_API int vxaGetPhaseOffset(double* radians);
VARNOK_API int vxaGetSymbolAmplitude(double* amplitude);
VARNOK_API int vxaGetSymbolAmplitudeRange(double* range);
VARNOK_API int vxaGetSymbolFrequency(double* frequency);
VARNOK_API int vxaGetDataLength(void);
VARNOK_API int vxaGetOriginOffset(double* i, double* q);
VARNOK_API int vxaGetSymbolIQ(double* measuredI, double* measuredQ, double* referenceI, double* referenceQ,
                              int max);
VARNOK_API int vxaGetFrequencyDeviation(int level, double* minimum, double* maximum, double* mean);
VARNOK_API int vxaGetCpmModulationIndex(double* first, double* second);
VARNOK_API int vxaGetCPModSymbolOffset(double* first, double* second);
VARNOK_API int vxaGetSymbolTiming(double* seconds);
VARNOK_API int vxaGetDataLengthStatus(void);
VARNOK_API int vxaGetBurstDetectionResult(void);

#ifdef __cplusplus
}
#endif

#endif
