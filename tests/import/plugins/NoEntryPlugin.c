/* A shared library that is no importer plug-in: it exports no "SDKImporterInit". */
__attribute__((visibility("default"))) int NotAnImporterEntry(void) { return 0; }
