# Finds the JDK (17 or later) that builds the peers and hosts their VM. Sets BC_HAVE_JDK, with
# Java_JAVAC_EXECUTABLE and friends, the JNI::JNI (headers) and JNI::JVM (libjvm) targets.
# Included by the top-level list and by the tests, which need the JNI targets in their own scope.
find_package(Java 17 COMPONENTS Development)
# FindJNI searches JAVA_HOME: without one, take the JDK of the javac just found.
if(Java_FOUND AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  get_filename_component(bc_javac_path "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(JAVA_HOME "${bc_javac_path}/../.." ABSOLUTE)
endif()
find_package(JNI COMPONENTS JVM)
if(Java_FOUND AND JNI_FOUND)
  set(BC_HAVE_JDK ON)
else()
  set(BC_HAVE_JDK OFF)
endif()
