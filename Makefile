# PLATRIX build entry points: `make run`, `make test`, `make install`.
PACKAGES := g++ cmake make pkg-config libncurses-dev libpng-dev libgtest-dev libbenchmark-dev \
            man-db groff-base libdxflib-dev python3-ezdxf strace \
            libcgal-dev libpugixml-dev libeigen3-dev python3-numpy \
            libcairo2-dev fonts-dejavu-core poppler-utils
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

PREFIX ?= /usr/local
DESTDIR ?=
BINDIR := $(PREFIX)/bin
MANDIR := $(PREFIX)/share/man/man1
LIBEXECDIR := $(PREFIX)/libexec/platrix
DOCDIR := $(PREFIX)/share/doc/platrix
DOCS := README.md COPYING $(wildcard docs/*.keys docs/*.QPF docs/*.LAY)
# The programs are installed stripped; KEEP_DEBUG=1 installs them with their debug information.
KEEP_DEBUG ?=
STRIP_FLAG := $(if $(filter-out 0,$(KEEP_DEBUG)),,-s)
PROGRAM ?= build/platrix
# The manual page, made by the build with the project's version in it.
MANPAGE ?= build/platrix.1
COMPANIONS := build/bal build/cont build/plot

# The two builds the suite runs on: the normal one, and one with the sanitizers.
CONFIG_build := -DCMAKE_BUILD_TYPE=RelWithDebInfo
CONFIG_build-asan := -DCMAKE_BUILD_TYPE=Debug -DPLATRIX_SANITIZE=ON
TESTENV_build-asan := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

.PHONY: run test build build-asan deps bench install uninstall clean fuzz

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = "0" ]; then \
	    echo "Installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing || exit 1; \
	  else \
	    echo "PLATRIX needs these packages. Install them with:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

build build-asan: deps
	@cmake -S . -B $@ $(CMAKE_GEN) $(CONFIG_$@) >/dev/null
	@cmake --build $@ -j $(JOBS)

# The program runs in a folder of its own, so that cogo.ini, REPORT.PRN and saved jobs stay out
# of the source tree.
run: build
	@mkdir -p run
	cd run && ../build/platrix $(ARGS)

# Each build is made quietly (its output in DIR/build.log, shown only when it fails) and tested;
# each ends with one line of counts and the names of the tests that failed (their output is in
# DIR/test.log). Any failure fails the whole.
test: deps
	@status=0; \
	for dir in build build-asan; do \
	  config="$(CONFIG_build)"; env=""; \
	  if [ $$dir = build-asan ]; then config="$(CONFIG_build-asan)"; env="$(TESTENV_build-asan)"; fi; \
	  mkdir -p $$dir; \
	  if ! { cmake -S . -B $$dir $(CMAKE_GEN) $$config && cmake --build $$dir -j $(JOBS); } \
	       >$$dir/build.log 2>&1; then \
	    tail -n 40 $$dir/build.log; \
	    echo "$$dir: BUILD FAILED (the whole log: $$dir/build.log)"; status=1; continue; \
	  fi; \
	  (cd $$dir && env $$env ctest --output-on-failure -j $(JOBS)) >$$dir/test.log 2>&1 </dev/null; \
	  rc=$$?; \
	  total=$$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' $$dir/test.log | tail -n 1); \
	  failed=$$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' $$dir/test.log | tail -n 1); \
	  names=$$(sed -n '/The following tests FAILED/,$$s/^[[:space:]]*[0-9]* - \([^ ]*\).*/\1/p' \
	           $$dir/test.log | tr '\n' ' '); \
	  if [ -z "$$total" ]; then \
	    tail -n 20 $$dir/test.log; echo "$$dir: NO TEST RESULT (see $$dir/test.log)"; status=1; \
	  elif [ $$rc -ne 0 ] || [ "$$failed" != 0 ]; then \
	    echo "$$dir: $$((total - failed)) passed, $$failed failed"; \
	    echo "$$dir failures: $$names(output in $$dir/test.log)"; \
	    status=1; \
	  else \
	    echo "$$dir: $$total passed, 0 failed"; \
	  fi; \
	done; \
	exit $$status

bench: build
	./build/platrix_bench

# Fuzzing with libFuzzer under clang: each target in fuzz/ for FUZZ_SECONDS, starting from its
# seed corpus in fuzz/corpus/ (what it finds new stays in build-fuzz/corpus/). `make test` runs
# the same targets over the seeds alone.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(patsubst fuzz/%.cpp,%,$(wildcard fuzz/*_fuzz.cpp))
fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) clang libclang-rt-dev"
	@cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLATRIX_FUZZ=ON -DPLATRIX_SANITIZE=ON \
	  -DPLATRIX_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
	  name=$${t%_fuzz}; mkdir -p build-fuzz/corpus/$$name; echo "== $$name"; \
	  build-fuzz/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
	    build-fuzz/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

# Installs the program, its companions (in libexec/platrix, where the program finds them), its
# manual page and the README, licence and example key scripts (in share/doc/platrix);
# `sudo make install` after `make build` does not rebuild as root.
install:
	@for f in $(PROGRAM) $(COMPANIONS); do \
	  test -x $$f -a -f $(MANPAGE) || { $(MAKE) --no-print-directory build; break; }; \
	done
	install -d $(DESTDIR)$(BINDIR) $(DESTDIR)$(MANDIR) $(DESTDIR)$(LIBEXECDIR) $(DESTDIR)$(DOCDIR)
	install -m 755 $(STRIP_FLAG) $(PROGRAM) $(DESTDIR)$(BINDIR)/platrix
	install -m 755 $(STRIP_FLAG) $(COMPANIONS) $(DESTDIR)$(LIBEXECDIR)/
	install -m 644 $(MANPAGE) $(DESTDIR)$(MANDIR)/platrix.1
	install -m 644 $(DOCS) $(DESTDIR)$(DOCDIR)/

# Takes away what install put, and the folders of its own once empty; nothing installed is no
# error.
uninstall:
	rm -f $(DESTDIR)$(BINDIR)/platrix $(DESTDIR)$(MANDIR)/platrix.1
	rm -f $(addprefix $(DESTDIR)$(LIBEXECDIR)/,$(notdir $(COMPANIONS)))
	rm -f $(addprefix $(DESTDIR)$(DOCDIR)/,$(notdir $(DOCS)))
	@for d in $(DESTDIR)$(LIBEXECDIR) $(DESTDIR)$(DOCDIR); do \
	  if [ -d $$d ]; then rmdir $$d 2>/dev/null || true; fi; \
	done

clean:
	rm -rf build build-asan build-fuzz
