/* The program's code, laid out for the small runs that most of a contest's
   runs are. The kernel maps a program's code 64 KiB at a time, at the first
   touch of each 64 KiB, and on a virtual machine each such fault costs as
   much as dozens of system calls. Left in link order, the code that every
   run executes lies spread over every 64 KiB of the program; here it comes
   first, together, and the rest after it is touched only by the runs that
   need it. In the default build that is the program's own path; in the
   static build also the C library's start-up, the resolvers of its string
   functions, and what a small run calls of it.

   The list is what bench/trace_small_runs prints: the functions that the
   small runs of bench/per_run execute (every instruction under gdb), and
   the members of libc.a that hold them. A name that matches nothing, in a C
   library of another version or after a function is renamed, leaves that
   code where the linker puts it: the program is the same, only its layout
   differs. bench/per_run shows the page faults of each run. */

SECTIONS
{
  .text.every_run :
  {
    /* The start-up files and the C library's start-up, exit, memory and
       output. */
    *crt1.o(.text .text.*)
    *crtbegin*.o(.text .text.*)
    *libc.a:libc-start.o(.text .text.*)
    *libc.a:libc-tls.o(.text .text.*)
    *libc.a:libc_early_init.o(.text .text.*)
    *libc.a:init-first.o(.text .text.*)
    *libc.a:init-misc.o(.text .text.*)
    *libc.a:dl-support.o(.text .text.*)
    *libc.a:dl-tunables.o(.text .text.*)
    *libc.a:dl-reloc-static-pie.o(.text .text.*)
    *libc.a:dl-reloc.o(.text .text.*)
    *libc.a:dl-tls.o(.text .text.*)
    *libc.a:dl-tls_init_tp.o(.text .text.*)
    *libc.a:dl-early_allocate.o(.text .text.*)
    *libc.a:dl-debug.o(.text .text.*)
    *libc.a:dl-find_object.o(.text .text.*)
    *libc.a:dl-load.o(.text .text.*)
    *libc.a:dl-origin.o(.text .text.*)
    *libc.a:dl-object.o(.text .text.*)
    *libc.a:dl-lookup.o(.text .text.*)
    *libc.a:dl-lookup-direct.o(.text .text.*)
    *libc.a:dl-setup_hash.o(.text .text.*)
    *libc.a:elision-conf.o(.text .text.*)
    *libc.a:pthread_mutex_conf.o(.text .text.*)
    *libc.a:pthread_mutex_lock.o(.text .text.*)
    *libc.a:pthread_mutex_unlock.o(.text .text.*)
    *libc.a:pthread_sigmask.o(.text .text.*)
    *libc.a:ctype-info.o(.text .text.*)
    *libc.a:cxa_atexit.o(.text .text.*)
    *libc.a:errno-loc.o(.text .text.*)
    *libc.a:getenv.o(.text .text.*)
    *libc.a:getrandom.o(.text .text.*)
    *libc.a:getrlimit64.o(.text .text.*)
    *libc.a:_exit.o(.text .text.*)
    *libc.a:brk.o(.text .text.*)
    *libc.a:sbrk.o(.text .text.*)
    *libc.a:malloc.o(.text .text.*)
    *libc.a:mprotect.o(.text .text.*)
    *libc.a:open64.o(.text .text.*)
    *libc.a:read.o(.text .text.*)
    *libc.a:write.o(.text .text.*)
    *libc.a:fstat64.o(.text .text.*)
    *libc.a:fstatat64.o(.text .text.*)
    *libc.a:poll.o(.text .text.*)
    *libc.a:sigprocmask.o(.text .text.*)
    *libc.a:sigaddset.o(.text .text.*)
    *libc.a:sigempty.o(.text .text.*)
    *libc.a:setjmp.o(.text .text.*)
    *libc.a:bsd-_setjmp.o(.text .text.*)
    *libc.a:sigjmp.o(.text .text.*)
    *libc.a:fileops.o(.text .text.*)
    *libc.a:genops.o(.text .text.*)
    *libc.a:strops.o(.text .text.*)
    *libc.a:iofflush.o(.text .text.*)
    *libc.a:iofputs.o(.text .text.*)
    *libc.a:fputc.o(.text .text.*)
    *libc.a:iopadn.o(.text .text.*)
    *libc.a:iosetvbuf.o(.text .text.*)
    *libc.a:vsnprintf.o(.text .text.*)
    *libc.a:vfprintf-internal.o(.text .text.*)
    *libc.a:_itoa.o(.text .text.*)
    *libgcc_eh.a:unwind-dw2-fde*.o(.text .text.*)

    /* The program's own path through a small run. */
    *(.text.startup.main .text.main)
    *(.text.*openfeedback* .text.*openfile* .text.*read_options*)
    *(.text.*take_whole_picture_word* .text.*note_tolerances_not_in_force*)
    *(.text.*compare_fast* .text.*refill* .text.*skip_equal_stretch* .text.*compare_end*)
    *(.text.*count_newlines* .text.*accept_number_pairs* .text.*compare_number_streamed*)
    *(.text.*scan_number* .text.*read_token_number* .text.*read_hex_number*)
    *(.text.*parse_plain_decimal* .text.*plain_decimal_value* .text.*approximate_value*)
    *(.text.*leading_digits_approximately* .text.*fill_powers_of_ten*)
    *(.text.*shared_digit_rule_for* .text.*settle_alike_layout*)
    *(.text.*report_difference* .text.*explain_text_difference* .text.*string_tokens_mismatch*)
    *(.text.*add_to_explanation* .text.*add_window* .text.*window_before* .text.*window_after*)
    *(.text.*position_of* .text.*quote_team_token* .text.*wrong_answer*)
    *(.text.*end_run* .text.*leave* .text.*flush_feedback* .text.*feedback_bytes*)
    *(.text.*feedback_format* .text.*say_waiting_lines*)

    /* The string functions that the C library chooses for the processor at
       start-up: each with every form it may choose, whose resolver runs in
       every run. */
    *libc.a:memchr*.o(.text .text.*)
    *libc.a:memcmp*.o(.text .text.*)
    *libc.a:memcpy*.o(.text .text.*)
    *libc.a:memmove*.o(.text .text.*)
    *libc.a:mempcpy*.o(.text .text.*)
    *libc.a:memset*.o(.text .text.*)
    *libc.a:rawmemchr*.o(.text .text.*)
    *libc.a:stpcpy*.o(.text .text.*)
    *libc.a:strcasecmp_l*.o(.text .text.*)
    *libc.a:strchr*.o(.text .text.*)
    *libc.a:strcmp*.o(.text .text.*)
    *libc.a:strcpy*.o(.text .text.*)
    *libc.a:strcspn*.o(.text .text.*)
    *libc.a:strdup.o(.text .text.*)
    *libc.a:strlen*.o(.text .text.*)
    *libc.a:strncmp*.o(.text .text.*)
    *libc.a:strnlen*.o(.text .text.*)
    *libc.a:strrchr*.o(.text .text.*)
    *libc.a:strsep.o(.text .text.*)
    *libc.a:strspn*.o(.text .text.*)
    *libc.a:strstr*.o(.text .text.*)
    *libc.a:wcslen*.o(.text .text.*)
    *libc.a:wcsnlen*.o(.text .text.*)
    *libc.a:wmemchr*.o(.text .text.*)
    *libc.a:wmemset*.o(.text .text.*)
  }
}
INSERT BEFORE .text;
