// Placeholder so the harness library has a source until the harness lands.
namespace cradlekin_harness_placeholder {}
