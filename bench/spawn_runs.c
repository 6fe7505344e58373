// Runs one program N times in a row, each run started the way a judging
// system starts it: a fresh process, its standard input the team output,
// standard output and error to /dev/null. Prints the batch's wall time, the
// children's CPU time (user + system) and minor page faults, all in total,
// and the runs' exit status (-1 if they did not all exit with the same one).
//
//   spawn_runs <runs> <stdin file> <file to remove before each run, or -> <program> [argument ...]
//
// Every program is run by this same loop, so the driver's own cost (one
// posix_spawn, one wait4 and a seek a run) is the same for each of them and
// is the only thing counted besides the program's own start, run and exit.
// The standard streams are opened once here and handed to each child through
// dup2, rather than opened again in every child.
//
// A judging system gives each run a feedback directory of its own, so the
// validator creates its feedback file. Truncating the file of the run before
// instead, as the same prefix run after run would, sends a write to the disk
// at each run on ext4 (which writes out a file truncated and written again
// when it is closed) that no judging host pays: the file is removed before
// each run.
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

static double seconds(struct timeval t) {
  return (double)t.tv_sec + (double)t.tv_usec / 1e6;
}

int main(int argc, char **argv) {
  if (argc < 5) {
    fprintf(stderr,
            "usage: %s <runs> <stdin file> <file to remove or -> <program> [argument ...]\n",
            argv[0]);
    return 2;
  }
  long runs = atol(argv[1]);
  int input = open(argv[2], O_RDONLY);
  int null = open("/dev/null", O_WRONLY);
  if (input < 0 || null < 0) {
    perror("spawn_runs");
    return 2;
  }
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  posix_spawn_file_actions_adddup2(&streams, input, 0);
  posix_spawn_file_actions_adddup2(&streams, null, 1);
  posix_spawn_file_actions_adddup2(&streams, null, 2);

  double cpu = 0;
  long faults = 0;
  int status = 0, first = -1;
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (long i = 0; i < runs; ++i) {
    // The children share the descriptor's offset: each starts where the last
    // one left it unless it is set back.
    lseek(input, 0, SEEK_SET);
    if (strcmp(argv[3], "-") != 0) unlink(argv[3]);
    pid_t child;
    if (posix_spawn(&child, argv[4], &streams, NULL, argv + 4, environ) != 0) {
      perror(argv[4]);
      return 2;
    }
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) {
      perror("wait4");
      return 2;
    }
    int exited = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (i == 0) first = exited;
    if (exited != first) first = -1;
    cpu += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    faults += usage.ru_minflt;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  double wall = (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
  printf("%.9f %.9f %ld %d\n", wall, cpu, faults, first);
  return 0;
}
