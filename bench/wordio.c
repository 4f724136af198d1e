/* wordio's job in plain C with stdio: the same file operations, the same
   output and the same flushes, for comparing the cost of a run. */

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    /* 0. Standard output closed: stop before a file takes its place. */
    errno = 0;
    if (ftell(stdout) < 0 && errno == EBADF) {
        return 1;
    }

    /* 1. Create or empty the file; it stays open, unused. */
    FILE* out = fopen("demo3.txt", "w");
    if (out == NULL) {
        puts("Cannot open file");
        fflush(stdout);
        return 1;
    }

    /* 2. Prompt, flushed. */
    if (puts("Enter a string") < 0 || fflush(stdout) != 0) {
        return 1;
    }

    /* 3, 4. One word into a growing buffer: skip white space, stop at the
       next, which stays unread. */
    size_t len = 0;
    size_t size = 16;
    char* str = malloc(size);
    if (str == NULL) {
        return 1;
    }
    int c = getchar();
    while (c != EOF && isspace(c)) {
        c = getchar();
    }
    while (c != EOF && !isspace(c)) {
        if (len == size) {
            size *= 2;
            char* grown = realloc(str, size);
            if (grown == NULL) {
                free(str);
                return 1;
            }
            str = grown;
        }
        str[len++] = (char)c;
        c = getchar();
    }
    if (c != EOF) {
        ungetc(c, stdin);
    }
    if (ferror(stdin)) {
        puts("Cannot read input");
        fflush(stdout);
        free(str);
        return 1;
    }

    /* 5. Open for reading and writing. */
    FILE* file = fopen("demo3.txt", "r+");
    if (file == NULL) {
        puts("Cannot open file");
        fflush(stdout);
        free(str);
        return 1;
    }

    /* 6, 7. One character at a time, then back to the start. */
    for (size_t i = 0; i < len; ++i) {
        fputc(str[i], file);
    }
    if (fseek(file, 0, SEEK_SET) != 0 || ferror(file)) {
        puts("Cannot write file");
        fflush(stdout);
        free(str);
        return 1;
    }

    /* 8. Echo one character at a time, as long as it is the word's; then
       the end of the file. A message gets a line of its own. */
    size_t echoed = 0;
    while (echoed < len && (c = fgetc(file)) != EOF && (char)c == str[echoed]) {
        putchar(c);
        ++echoed;
    }
    if (echoed != len || fgetc(file) != EOF || ferror(file)) {
        printf("%sCannot read file\n", echoed > 0 ? "\n" : "");
        fflush(stdout);
        free(str);
        return 1;
    }

    /* 9, 10. Close both; done if standard output took it all. */
    fclose(file);
    fclose(out);
    free(str);
    return fflush(stdout) == 0 ? 0 : 1;
}
