// A shared library that loads fine but exports no class registration entry point.
extern "C" int garagedesk_tests_no_entry()
{
    return 1;
}
