cmake_minimum_required(VERSION 3.25)
# Run by neogrid_embed_statements at build time (cmake -P): writes OUTPUT, a
# C++ source defining in NAMESPACE one function per file of FILES ("|"
# between paths) that returns the file's text as a raw string literal, with
# each {{Part}} replaced by the text of the file Part.sql of PARTS; and each
# whole statement as FOLDER/<file name>.
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" parts "${PARTS}")

# A statement file's text without its last line break; CR and the literal's
# delimiter are refused.
function(read_statement_text path kind result)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${kind} não encontrado: ${path}")
  endif()
  file(READ "${path}" text)
  if(text MATCHES "\r")
    message(FATAL_ERROR "${kind} com fim de linha CR (use só LF): ${path}")
  endif()
  if(text MATCHES "\\)sql\"")
    message(FATAL_ERROR "${kind} contém o delimitador )sql\" do texto embutido: ${path}")
  endif()
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

set(partNames)
foreach(path IN LISTS parts)
  get_filename_component(name "${path}" NAME_WE)
  read_statement_text("${path}" "Parte de comando SQL" "part_${name}")
  list(APPEND partNames ${name})
endforeach()

# `text` with every {{Part}} replaced, parts within parts too; an unknown part
# or parts that name each other in a circle stop the build.
function(put_parts_in path text result)
  set(depth 0)
  while(text MATCHES "{{([A-Za-z_][A-Za-z0-9_]*)}}")
    set(name "${CMAKE_MATCH_1}")
    if(NOT name IN_LIST partNames)
      message(FATAL_ERROR "Parte {{${name}}} desconhecida (sql/partes/${name}.sql não listada) em ${path}")
    endif()
    math(EXPR depth "${depth} + 1")
    if(depth GREATER 100)
      message(FATAL_ERROR "Partes de comando SQL que se incluem em círculo em ${path}: {{${name}}}")
    endif()
    string(REPLACE "{{${name}}}" "${part_${name}}" text "${text}")
  endwhile()
  if(text MATCHES "{{|}}")
    message(FATAL_ERROR "Marca de parte malformada ({{ ou }} sem nome válido) em ${path}")
  endif()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

set(source "// Generated from the statement files by cmake/EmbedStatements.cmake; edit the .sql files.\n")
string(APPEND source "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
foreach(path IN LISTS files)
  get_filename_component(name "${path}" NAME_WE)
  get_filename_component(fileName "${path}" NAME)
  if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "Nome de arquivo de comando SQL que não serve de nome de função: ${path}")
  endif()
  read_statement_text("${path}" "Arquivo de comando SQL" text)
  put_parts_in("${path}" "${text}" text)
  string(APPEND source "\nstd::string ${name}() {\n    return R\"sql(${text})sql\";\n}\n")
  file(WRITE "${FOLDER}/${fileName}" "${text}\n")
endforeach()
string(APPEND source "\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}" "${source}")
