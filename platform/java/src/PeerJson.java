package @BC_PEER_PACKAGE_JAVA@;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * A small JSON reader for the peers' sandbox files. Objects become maps (members in file order), arrays
 * lists, numbers Double, and true/false/null Boolean or null. Text that is not JSON reads as null: the
 * files are edited by hand, so a fault must never break a peer. The accessors answer a default for a
 * member that is absent or of another type.
 */
final class PeerJson {
    private final String s;
    private int i;

    private PeerJson(String text) { s = text; }

    /** The value of `text`, or null when it is not one JSON value. */
    static Object parse(String text) {
        if (text == null) return null;
        PeerJson p = new PeerJson(text);
        try {
            Object v = p.value(0);
            p.space();
            return p.i == p.s.length() ? v : null;
        } catch (RuntimeException e) {
            return null;
        }
    }

    @SuppressWarnings("unchecked")
    static Map<String, Object> object(Object v) {
        return v instanceof Map ? (Map<String, Object>) v : new LinkedHashMap<>();
    }

    @SuppressWarnings("unchecked")
    static List<Object> array(Object v) {
        return v instanceof List ? (List<Object>) v : new ArrayList<>();
    }

    static String string(Map<String, Object> o, String key, String fallback) {
        Object v = o.get(key);
        return v instanceof String ? (String) v : fallback;
    }

    static boolean bool(Map<String, Object> o, String key, boolean fallback) {
        Object v = o.get(key);
        return v instanceof Boolean ? (Boolean) v : fallback;
    }

    static double number(Map<String, Object> o, String key, double fallback) {
        Object v = o.get(key);
        return v instanceof Double ? (Double) v : fallback;
    }

    private static final int MAX_DEPTH = 64;

    private void space() {
        while (i < s.length() && Character.isWhitespace(s.charAt(i))) ++i;
    }

    private Object value(int depth) {
        if (depth > MAX_DEPTH) throw new IllegalArgumentException("too deep");
        space();
        char c = s.charAt(i);
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') return string();
        if (s.startsWith("true", i)) { i += 4; return Boolean.TRUE; }
        if (s.startsWith("false", i)) { i += 5; return Boolean.FALSE; }
        if (s.startsWith("null", i)) { i += 4; return null; }
        return number();
    }

    private Map<String, Object> object(int depth) {
        Map<String, Object> out = new LinkedHashMap<>();
        ++i;
        space();
        if (s.charAt(i) == '}') { ++i; return out; }
        while (true) {
            space();
            if (s.charAt(i) != '"') throw new IllegalArgumentException("key expected");
            String key = string();
            space();
            if (s.charAt(i++) != ':') throw new IllegalArgumentException(": expected");
            out.put(key, value(depth + 1));
            space();
            char c = s.charAt(i++);
            if (c == '}') return out;
            if (c != ',') throw new IllegalArgumentException(", expected");
        }
    }

    private List<Object> array(int depth) {
        List<Object> out = new ArrayList<>();
        ++i;
        space();
        if (s.charAt(i) == ']') { ++i; return out; }
        while (true) {
            out.add(value(depth + 1));
            space();
            char c = s.charAt(i++);
            if (c == ']') return out;
            if (c != ',') throw new IllegalArgumentException(", expected");
        }
    }

    private String string() {
        StringBuilder b = new StringBuilder();
        ++i;
        while (true) {
            char c = s.charAt(i++);
            if (c == '"') return b.toString();
            if (c != '\\') { b.append(c); continue; }
            char e = s.charAt(i++);
            switch (e) {
                case 'n': b.append('\n'); break;
                case 't': b.append('\t'); break;
                case 'r': b.append('\r'); break;
                case 'b': b.append('\b'); break;
                case 'f': b.append('\f'); break;
                case 'u': b.append((char) Integer.parseInt(s.substring(i, i + 4), 16)); i += 4; break;
                default: b.append(e);
            }
        }
    }

    private Double number() {
        int start = i;
        while (i < s.length() && "+-0123456789.eE".indexOf(s.charAt(i)) >= 0) ++i;
        if (start == i) throw new IllegalArgumentException("value expected");
        return Double.valueOf(s.substring(start, i));
    }

    /** Reads a JSON file; null when it is missing or not JSON. */
    static Object readFile(java.nio.file.Path file) {
        try {
            return parse(java.nio.file.Files.readString(file, java.nio.charset.StandardCharsets.UTF_8));
        } catch (java.io.IOException | RuntimeException e) {
            return null;
        }
    }

    /** `v` written as compact JSON (maps, lists, strings, numbers, booleans, null). */
    static String write(Object v) {
        StringBuilder b = new StringBuilder();
        write(b, v);
        return b.toString();
    }

    private static void write(StringBuilder b, Object v) {
        if (v == null) {
            b.append("null");
        } else if (v instanceof String) {
            b.append(PeerFiles.quote((String) v));
        } else if (v instanceof Map) {
            b.append('{');
            boolean first = true;
            for (Map.Entry<?, ?> e : ((Map<?, ?>) v).entrySet()) {
                if (!first) b.append(',');
                first = false;
                b.append(PeerFiles.quote(String.valueOf(e.getKey()))).append(':');
                write(b, e.getValue());
            }
            b.append('}');
        } else if (v instanceof List) {
            b.append('[');
            boolean first = true;
            for (Object item : (List<?>) v) {
                if (!first) b.append(',');
                first = false;
                write(b, item);
            }
            b.append(']');
        } else if (v instanceof Double) {
            double d = (Double) v;
            if (d == Math.rint(d) && Math.abs(d) < 1e15) b.append((long) d); else b.append(d);
        } else {
            b.append(v);
        }
    }
}
