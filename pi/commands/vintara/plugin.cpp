// VintaraPI: the plug-in is filled in by the issue that builds its command set.
