# Helpers shared by every target of the suite. Settings go on targets, never on directories.

set(TOLV_BIN_DIR ${CMAKE_BINARY_DIR}/bin)

function(tolv_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Werror=unused-result)
    if(TOLV_SANITIZE)
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# One static library per source folder; its subfolders belong to it.
function(tolv_library name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
    if(NOT sources)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    tolv_defaults(${name})
endfunction()

# A program is a static library of its folder plus a one-file executable in src/apps/<Program>/.
function(tolv_program exe dir lib)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/apps/${exe}/main.cpp)
        return()
    endif()
    add_executable(${exe} ${CMAKE_SOURCE_DIR}/src/apps/${exe}/main.cpp)
    target_link_libraries(${exe} PRIVATE ${lib})
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOLV_BIN_DIR})
    tolv_defaults(${exe})
endfunction()

macro(tolv_programs)
    tolv_library(tolv_tolvproject src/tolvproject tolv_shared Qt6::Charts Qt6::Svg)
    tolv_library(tolv_tolvschede src/tolvschede tolv_shared)
    tolv_library(tolv_mappa src/mappa tolv_shared)
    foreach(p IN ITEMS TolvProject:tolvproject TolvSchedeProject:tolvschede MappaProject:mappa)
        string(REPLACE ":" ";" pair ${p})
        list(GET pair 0 exe)
        list(GET pair 1 dir)
        if(TARGET tolv_${dir})
            tolv_program(${exe} src/${dir} tolv_${dir})
        endif()
    endforeach()
endmacro()

# Every tst_*.cpp of a test folder is one test executable, linked to the library it tests.
function(tolv_test_folder folder lib)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
    file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    if(NOT TARGET ${lib})
        return()
    endif()
    foreach(src IN LISTS tests)
        get_filename_component(base ${src} NAME_WE)
        set(name ${folder}_${base})
        add_executable(${name} ${src} ${helpers})
        target_link_libraries(${name} PRIVATE ${lib} tolv_testsupport Qt6::Test)
        target_compile_definitions(${name} PRIVATE
            TOLV_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
            TOLV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
            TOLV_BIN_DIR="${TOLV_BIN_DIR}")
        tolv_defaults(${name})
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=Europe/Rome"
            TIMEOUT 600)
    endforeach()
endfunction()
