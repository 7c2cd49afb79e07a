package @BC_PEER_PACKAGE_JAVA@;

import java.util.ArrayList;
import java.util.List;

/**
 * Reports of work that peers finish on their own threads. Native methods change scene and game state
 * without locks, so they must run on the host's main thread: a worker posts here and the host calls
 * drain() from its main thread once per frame, which runs the reports there.
 */
public final class MainThreadQueue {
    private static final Object LOCK = new Object();
    private static final List<Runnable> TASKS = new ArrayList<>();

    private MainThreadQueue() {}

    /** Queues `task` for the next drain. Any thread. */
    public static void post(Runnable task) {
        if (task == null) return;
        synchronized (LOCK) {
            TASKS.add(task);
        }
    }

    /**
     * Runs, on the calling thread, the tasks queued before the call, oldest first; tasks posted meanwhile
     * wait for the next drain. A task that throws is reported and the rest still run. Answers how many ran.
     */
    public static int drain() {
        List<Runnable> batch;
        synchronized (LOCK) {
            if (TASKS.isEmpty()) return 0;
            batch = new ArrayList<>(TASKS);
            TASKS.clear();
        }
        for (Runnable task : batch) {
            try {
                task.run();
            } catch (Throwable t) {
                PeerLog.warn("MainThreadQueue", "a queued report failed: " + t);
            }
        }
        return batch.size();
    }

    /** How many tasks wait for the next drain. */
    public static int pending() {
        synchronized (LOCK) {
            return TASKS.size();
        }
    }
}
