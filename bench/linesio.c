/* linesio's job in plain C with stdio: the same file operations, the same
   output and the same flushes, for comparing the cost of a run. */

#include <stdio.h>
#include <string.h>

int main(void)
{
    static const struct {
        const char* name;
        int number;
    } rows[] = {{"Orvi ", 45262}, {"Kalde ", 45165}, {"Dorvane ", 44500}};
    const size_t row_count = sizeof rows / sizeof rows[0];

    /* 1, 2. Create or empty the file. */
    FILE* out = fopen("Test.txt", "w");
    if (out == NULL) {
        puts("File not opened");
        fflush(stdout);
        return 1;
    }

    /* 3. Each line flushed before the next, as endl does. */
    int failed = 0;
    for (size_t i = 0; i < row_count; ++i) {
        failed |= fprintf(out, "%s%d\n", rows[i].name, rows[i].number) < 0;
        failed |= fflush(out) != 0;
    }

    /* 4. Close. */
    failed |= fclose(out) != 0;
    if (failed) {
        puts("File not written");
        fflush(stdout);
        return 1;
    }

    /* 5, 6. Open again for reading. */
    FILE* myfile = fopen("Test.txt", "r");
    if (myfile == NULL) {
        puts("File not opened");
        fflush(stdout);
        return 1;
    }

    /* 7. Print each line only if it is the row written in its place, then
       find the end of the file. The lines are short. */
    char line[256];
    char row[256];
    size_t matched = 0;
    while (matched < row_count && fgets(line, sizeof line, myfile) != NULL) {
        snprintf(row, sizeof row, "%s%d\n", rows[matched].name, rows[matched].number);
        if (strcmp(line, row) != 0) {
            break;
        }
        fputs(line, stdout);
        ++matched;
    }
    if (matched != row_count || fgetc(myfile) != EOF || ferror(myfile)) {
        puts("File not read");
        fflush(stdout);
        return 1;
    }
    fclose(myfile);

    /* 8. Done, if standard output took it all. */
    return fflush(stdout) == 0 ? 0 : 1;
}
