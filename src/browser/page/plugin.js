// What the page's plug-ins are made of. Each panel beside the screen is a
// plug-in over the one model of the run (run_model.js): made with what it
// shows and what it shares with others (its part of the document, the
// shortlist, the paper), then activate(model, program) starts it and
// dispose() stops it again, leaving the page as it found it. A plug-in
// learns what happens from the model's events and asks or tells the
// program through `program`; it keeps only its own view state, and never
// reads another panel's state or the DOM back.
//
//   class Clock {
//     activate(model, program) {
//       this.held = new Holdings();
//       this.held.observe(model, { runBegins: () => ..., keyWait: () => ... });
//       this.held.listen(button, 'click', () => program.start());
//     }
//     dispose() { this.held.dispose(); }
//   }

// Everything a plug-in holds while it is active, let go of at once.
export class Holdings {
  constructor() {
    this.held = [];
  }

  // Keeps `disposable` (anything with dispose()) until dispose(); gives it.
  add(disposable) {
    this.held.push(disposable);
    return disposable;
  }

  // `observer` follows `source` (the model, or any Emitter) until dispose().
  observe(source, observer) {
    return this.add(source.observe(observer));
  }

  // An event listener on `target` until dispose().
  listen(target, type, listener, options = false) {
    target.addEventListener(type, listener, options);
    return this.add({ dispose: () => target.removeEventListener(type, listener, options) });
  }

  // A node put into the document, taken out again at dispose(); gives it.
  insert(parent, node) {
    parent.appendChild(node);
    this.add({ dispose: () => node.remove() });
    return node;
  }

  dispose() {
    for (const held of this.held.splice(0).reverse()) held.dispose();
  }
}

// Tells its observers of events: observe(observer) gives a disposable;
// tell(event, ...args) calls each observer's method of that name, where it
// has one, in the order they came. An observer may come or go while told.
export class Emitter {
  constructor() {
    this.observers = [];
  }

  observe(observer) {
    this.observers = [...this.observers, observer];
    return {
      dispose: () => { this.observers = this.observers.filter((o) => o !== observer); },
    };
  }

  tell(event, ...args) {
    for (const observer of this.observers) {
      if (typeof observer[event] === 'function') observer[event](...args);
    }
  }
}
