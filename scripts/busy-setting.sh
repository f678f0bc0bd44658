# The busy setting the benchmarks of the built plug-ins use (sourced): every band,
# both shelves, Focus, Air, Depth, both delays, Density and the noise floor.
# busy_set: --set NAME=TEXT pairs for fb12_host (the names and texts both formats
# show); busy_ids: --set ID=VALUE pairs for the fb12 renderer; busy_lv2: the LV2's
# URI with property=value pairs for the lilv host.
# With FLOOR_NOISE=0 the noise floor stays off.
busy_uri="https://vantorra.com/plugins/fb12-tesselon"
busy_set=()
busy_ids=()
busy_lv2="$busy_uri"
busy_add() { # name text lv2-id plain-value
  busy_set+=(--set "$1=$2")
  busy_ids+=(--set "vt_fb12_$3=$4")
  busy_lv2+=",$busy_uri:vt_fb12_$3=$4"
}
level=50
for band in 125 175 250 350 500 700 1000 1400 2000 2800 4000 5600; do
  id="${band}hz_sldr"
  [ "$band" = 700 ] && id="750hz_sldr"
  busy_add "$band Hz" "$level" "$id" "0.$level"
  level=$((level + 4))
done
busy_add "Foundation" 80 lpfgain_sldr 0.8
busy_add "High Bloom" 60 hpfgain_sldr 0.6
busy_add "Focus" 50 tilt_sldr 50
busy_add "Air SW" 1 lpfact_btn 1
busy_add "Air" 9000 lpffreq_sldr 9000
busy_add "Edge Air" 0.6 lpfres_sldr 0.6
busy_add "Depth SW" 1 hpfact_btn 1
busy_add "Depth" 60 hpffreq_sldr 60
busy_add "Edge Depth" 0.5 hpfres_sldr 0.5
busy_add "Time L SW" 1 ldelayact_btn 1
busy_add "Time R SW" 1 rdelayact_btn 1
busy_add "Time L" 12 ldelay_sldr 12
busy_add "Time R" 30 rdelay_sldr 30
busy_add "Density" 70 drive_sldr 0.7
busy_add "Floor Noise" "${FLOOR_NOISE:-1}" noise_btn "${FLOOR_NOISE:-1}"
unset level id band
