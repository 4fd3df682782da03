#include <cstdio>

int main()
{
    std::fputs("wifi-listing: not implemented yet\n", stderr);
    return 1;
}
