/* The contract between a plug-in file and the application's plug-in manager: a plug-in exports one
 * C function, named by KESTRA_PLUGIN_ENTRY_NAME, that lists the types it offers. Each type names
 * the one interface it implements and can create and destroy instances; create answers a pointer
 * to the instance as that interface. */
#ifndef KESTRA_PLUGIN_ABI_H
#define KESTRA_PLUGIN_ABI_H

#include <stddef.h>

#define KESTRA_PLUGIN_ABI_VERSION 1
#define KESTRA_PLUGIN_ENTRY_NAME "KestraPluginEntry"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KestraPluginType {
  const char* typeName;      /* the type's full name, as "Orvanta.RF.Pelvane.Measurements.PI" */
  const char* interfaceName; /* the interface it implements, as "Orvanta.RF.Kestra.PiNativeWrapperdll.IPI" */
  void* (*create)(void);     /* a new instance as that interface, or null on failure */
  void (*destroy)(void*);    /* destroys an instance made by create */
} KestraPluginType;

typedef struct KestraPluginTypes {
  int abiVersion; /* KESTRA_PLUGIN_ABI_VERSION */
  size_t count;
  const KestraPluginType* types;
} KestraPluginTypes;

typedef const KestraPluginTypes* (*KestraPluginEntryFunction)(void);

#ifdef __cplusplus
}

namespace Orvanta::RF::Kestra::Shared {

// The create and destroy functions of a plug-in type `Type` that implements `Interface`.
template <class Type, class Interface>
struct PluginTypeFunctions {
  static void* Create() { return static_cast<Interface*>(new Type()); }
  static void Destroy(void* instance) { delete static_cast<Type*>(static_cast<Interface*>(instance)); }
};

template <class Type, class Interface>
constexpr KestraPluginType MakePluginType(const char* typeName) {
  return KestraPluginType{typeName, Interface::PluginInterfaceName,
                          &PluginTypeFunctions<Type, Interface>::Create,
                          &PluginTypeFunctions<Type, Interface>::Destroy};
}

}  // namespace Orvanta::RF::Kestra::Shared
#endif

#endif
