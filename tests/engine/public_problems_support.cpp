// The public problems of the search tests, for the tests of the solving driver.
#include "../search/public_problems_support.cpp"
