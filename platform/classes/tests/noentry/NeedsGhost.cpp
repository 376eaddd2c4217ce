// A library that loads only where the loader finds gdtest_ghost beside it.
extern "C" int garagedesk_tests_ghost();

extern "C" int garagedesk_tests_needs_ghost()
{
    return garagedesk_tests_ghost();
}
