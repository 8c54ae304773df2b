# The flags Debian builds its packages with: a position-independent executable, stack
# protection, checked libc calls where the optimiser can see the sizes, and read-only
# relocations bound at start-up.
add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options(-pie -Wl,-z,relro -Wl,-z,now)
