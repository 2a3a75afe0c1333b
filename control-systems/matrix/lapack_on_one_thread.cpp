// LAPACK runs on the calling thread alone, whichever library is installed. The engine's matrices
// are at most 6 x 6: a pool of worker threads gains nothing on them, and OpenBLAS's pool spins
// from the moment the library loads until a timeout far longer than a request, costing several
// times a request's processor time. Setting the thread count to one does not stop the spinning
// workers, so the pool is shut down as OpenBLAS itself does before a fork; with one thread it is
// never started again. The reference LAPACK has neither symbol and is left as it is.
//
// The initializer runs when the program starts, after the libraries it links have loaded and
// before any request; the linker keeps it in every program that links the matrix layer
// (control-systems/CMakeLists.txt).

#include <dlfcn.h>

namespace {

bool run_lapack_on_one_thread() {
  if (auto* set_threads = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads")))
    set_threads(1);
  if (auto* shut_down_pool = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "blas_thread_shutdown_")))
    shut_down_pool();
  return true;
}

}  // namespace

extern "C" {
extern const bool ob_lapack_on_one_thread;
const bool ob_lapack_on_one_thread = run_lapack_on_one_thread();
}
