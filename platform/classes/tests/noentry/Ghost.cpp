// The library gdtest_needsghost needs; it is built where the loader never looks.
extern "C" int garagedesk_tests_ghost()
{
    return 2;
}
