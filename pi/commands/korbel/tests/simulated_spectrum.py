"""The level of the simulated spectrum that the spectrum, phosphor spectrum and spectrogram displays
share: a carrier of -20 dBm at the centre frequency falling by 3 dB per resolution bandwidth
squared, down to a floor of -90 dBm, plus a ripple of at most 0.5 dB."""

RIPPLE = 0.5 + 1e-4


def expected_level(x, center=1e9, rbw=300e3):
    """The level at frequency x without the ripple."""
    offset = (x - center) / rbw
    return max(-20.0 - 3.0 * offset * offset, -90.0)
