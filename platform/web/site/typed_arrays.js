// Typed arrays the page gathers in parts (sound, standard output) made whole.

// The parts (typed arrays of `Type`) one after the other in one array.
export function joined(parts, Type) {
  let n = 0;
  for (const p of parts) n += p.length;
  const all = new Type(n);
  let at = 0;
  for (const p of parts) { all.set(p, at); at += p.length; }
  return all;
}
