// The headless game under node reads the real environment, as the desktop's does (the data
// folder, the stand-in device identifier), rather than the browser's made-up one.
Module["preRun"] = (Module["preRun"] || []).concat([function () {
  for (const name of Object.keys(process.env)) ENV[name] = process.env[name];
}]);
