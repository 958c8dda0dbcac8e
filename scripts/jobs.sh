# Sourced by the scripts that build: `jobs` is the number of build and test jobs at a time,
# JOBS from the environment when it is set, every core otherwise.
jobs="${JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "JOBS must be a whole number from 1 up, not '$jobs'" >&2
    exit 2
fi
