// A loopback TCP relay that can hold every byte in both directions, as a network that loses nothing
// but delivers nothing would: no reset and no error, only silence until it is released. It can
// start holding by itself when a control command passes, so that the command is held too.
"use strict";
const net = require("node:net");

// Starts a relay to targetPort on 127.0.0.1; resolves with its port and its controls.
function startHoldingRelay(targetPort) {
  let holding = false;
  let holdAtCommand = false;
  let heldCommand = "";
  const queued = [];
  const sockets = new Set();

  // Moves what one socket receives to the other one, or queues it while holding.
  const relay = (from, to, fromBrowser) => {
    from.on("data", (chunk) => {
      if (fromBrowser && holdAtCommand && !holding && /^POST \/control\/(?!check)/.test(chunk.toString("latin1"))) {
        holding = true;
        heldCommand = chunk.toString("latin1");
      }
      if (holding) queued.push([to, chunk]);
      else to.write(chunk);
    });
    from.on("end", () => (holding ? queued.push([to, null]) : to.end()));
    from.on("error", () => to.destroy());
  };

  const server = net.createServer({ allowHalfOpen: true }, (browserSide) => {
    const programSide = net.connect({ host: "127.0.0.1", port: targetPort, allowHalfOpen: true });
    for (const socket of [browserSide, programSide]) {
      sockets.add(socket);
      socket.on("close", () => sockets.delete(socket));
    }
    relay(browserSide, programSide, true);
    relay(programSide, browserSide, false);
  });

  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve({
      port: server.address().port,
      // Holds everything from the next control command on, that command included.
      holdFromNextCommand() { holdAtCommand = true; },
      // The request text of the command that started the hold ("" before one did).
      heldCommand() { return heldCommand; },
      // Delivers everything held, in order, and relays freely again.
      release() {
        holding = false;
        holdAtCommand = false;
        for (const [to, chunk] of queued.splice(0)) {
          if (chunk === null) to.end();
          else to.write(chunk);
        }
      },
      close() {
        for (const socket of sockets) socket.destroy();
        return new Promise((done) => server.close(done));
      },
    }));
  });
}

module.exports = { startHoldingRelay };
