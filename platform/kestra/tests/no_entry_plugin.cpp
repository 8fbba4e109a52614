// A shared object whose name matches the plug-in pattern but that offers no entry point.
extern "C" __attribute__((visibility("default"))) int KestraTestNotAPlugin(void) {
  return 0;
}
