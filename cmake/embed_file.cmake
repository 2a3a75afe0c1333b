# ob_embed_file(<target> <symbol> <file>): links <file>'s bytes into <target>, reachable
# through `std::string_view <symbol>()` declared in <embedded/<symbol>.h>.
# The assembler's .incbin copies the bytes, so large files (fonts, documents) cost nothing
# at configure time; OBJECT_DEPENDS rebuilds the object when the file changes.
function(ob_embed_file target symbol file)
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
  set(cpp "${out_dir}/${symbol}.cpp")
  file(CONFIGURE OUTPUT "${out_dir}/embedded/${symbol}.h" CONTENT
"#pragma once
#include <string_view>
std::string_view ${symbol}();
")
  file(CONFIGURE OUTPUT "${cpp}" CONTENT
"#include <cstddef>
#include <string_view>
extern \"C\" const char ${symbol}_begin[];
extern \"C\" const char ${symbol}_end[];
asm(\".section .rodata\\n\"
    \".global ${symbol}_begin\\n\"
    \"${symbol}_begin:\\n\"
    \".incbin \\\"${file}\\\"\\n\"
    \".global ${symbol}_end\\n\"
    \"${symbol}_end:\\n\"
    \".byte 0\\n\"
    \".previous\\n\");
std::string_view ${symbol}() {
  return {${symbol}_begin, static_cast<std::size_t>(${symbol}_end - ${symbol}_begin)};
}
")
  set_source_files_properties("${cpp}" PROPERTIES OBJECT_DEPENDS "${file}")
  target_sources(${target} PRIVATE "${cpp}")
  target_include_directories(${target} PUBLIC "${out_dir}")
endfunction()
