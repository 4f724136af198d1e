/* recordio's job in plain C with stdio: the same file operations, the same
   output and the same flushes, for comparing the cost of a run. */

#include <stdint.h>
#include <stdio.h>
#include <string.h>

int main(void)
{
    struct employee {
        char name[40];
        int32_t emp_id;
    };
    _Static_assert(sizeof(struct employee) == 44, "employee must be 44 bytes");

    /* 1. Fill the record; the rest of the name is zero. */
    struct employee emp1 = {"Kalde", 1022};

    /* 2, 3. Create or empty the file, in binary mode. */
    FILE* out = fopen("demo3.txt", "wb");
    if (out == NULL) {
        puts("Cannot open file");
        fflush(stdout);
        return 1;
    }

    /* 4, 5. One block, then close. */
    int failed = fwrite(&emp1, sizeof emp1, 1, out) != 1;
    failed |= fclose(out) != 0;
    if (failed) {
        puts("Cannot write file");
        fflush(stdout);
        return 1;
    }

    /* 6, 7. Open again for reading. */
    FILE* in = fopen("demo3.txt", "rb");
    if (in == NULL) {
        puts("Cannot open file");
        fflush(stdout);
        return 1;
    }

    /* 8. One block back into the record, compared with the record as
       written; then the end of the file. */
    const struct employee written = emp1;
    if (fread(&emp1, sizeof emp1, 1, in) != 1 || memcmp(&emp1, &written, sizeof emp1) != 0 ||
        fgetc(in) != EOF || ferror(in)) {
        puts("Cannot read file");
        fflush(stdout);
        return 1;
    }

    /* 9, 10. The name up to its NUL, flushed; the number with no line end. */
    printf("%.40s\n", emp1.name);
    fflush(stdout);
    printf("%d", (int)emp1.emp_id);

    /* 11. Done, if standard output took it all. */
    fclose(in);
    return fflush(stdout) == 0 ? 0 : 1;
}
