# The benchmarks' table code (header only, so it is tested without Google Benchmark).
box_test_folder(bench platform)
